// Pieces of the reports appended to one string, numbers through to_chars: a batch writes
// reports by the thousand.
#include "exporter/append.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace kalvinty::exporter {

namespace {

// Returns whether JSON needs the character escaped: a quote, a backslash or a control.
bool NeedsEscape(char c) {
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
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        }
    }
}

}  // namespace

// The pair of pointers alone would take std::string's iterator overload, several times
// slower for such short pieces.
void AppendRange(std::string& out, const char* first, const char* end) {
    out.append(first, static_cast<std::size_t>(end - first));
}

void AppendInteger(std::string& out, std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

void AppendPadded(std::string& out, std::int32_t value, int width) {
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    const char* digits = text;
    if (value < 0) {
        out += '-';
        ++digits;
        --width;
    }
    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, width - (end - digits))), '0');
    AppendRange(out, digits, end);
}

void AppendIsoDate(std::string& out, std::int32_t year, std::int32_t month, std::int32_t day) {
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
}

void AppendDouble(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

void AppendJsonDate(std::string& out, const std::optional<std::string>& date) {
    if (date) {
        out += '"';
        out += *date;  // digits and dashes only
        out += '"';
    } else {
        out += "null";
    }
}

// The stretches that need no escape are copied whole.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const auto plain = static_cast<std::size_t>(
            std::find_if(text.begin(), text.end(), NeedsEscape) - text.begin());
        out.append(text.substr(0, plain));
        if (plain == text.size()) {
            break;
        }
        AppendEscaped(out, text[plain]);
        text.remove_prefix(plain + 1);
    }
    out += '"';
}

// Each pair is put together in a buffer and appended whole: a report has about 600 of them.
void AppendIntegers(std::string& out,
                    std::initializer_list<std::pair<std::string_view, std::int64_t>> pairs) {
    constexpr std::size_t kLongestKey = 16;
    bool first = true;
    for (const auto& [key, value] : pairs) {
        char text[kLongestKey + 32];
        char* end = text;
        if (!first) {
            *end++ = ',';
            *end++ = ' ';
        }
        first = false;
        *end++ = '"';
        end += key.substr(0, kLongestKey).copy(end, kLongestKey);
        *end++ = '"';
        *end++ = ':';
        *end++ = ' ';
        end = std::to_chars(end, text + sizeof text, value).ptr;
        AppendRange(out, text, end);
    }
}

}  // namespace kalvinty::exporter
