/*
 * Holds the text helpers that are too large to inline: quoting a string for JSON and turning an
 * optional date into optional ISO text. AppendJsonString alternates between copying a plain
 * stretch and escaping the one character that ended it.
 */
#include "exporter/formats/append.h"

#include <algorithm>
#include <cstddef>

namespace kalvinty::exporter {

namespace {

// Returns whether JSON needs the character escaped: a quote, a backslash or a control.
bool NeedsEscape(char c) {
    // Without the cast a UTF-8 byte such as 0xC3 would be negative where char is signed, count as
    // below 0x20 and be escaped.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            constexpr char kHex[] = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(c);
            out += "\\u00";
            // Control characters are below 0x20, so two digits are enough: 0x1B becomes 001b after
            // the u.
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        }
    }
}

}  // namespace

// The stretches that need no escape are copied whole.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const auto plain = static_cast<std::size_t>(
            std::find_if(text.begin(), text.end(), NeedsEscape) - text.begin());
        out.append(text.substr(0, plain));
        // Nothing is left to escape, and text[plain] would lie past the end.
        if (plain == text.size()) {
            break;
        }
        AppendEscaped(out, text[plain]);
        text.remove_prefix(plain + 1);
    }
    out += '"';
}

std::optional<std::string> IsoDateOf(const std::optional<CalendarDate>& date) {
    if (!date) {
        return std::nullopt;
    }
    std::string text;
    AppendIsoDate(text, *date);
    return text;
}

}  // namespace kalvinty::exporter
