#include "exporter/command_line/values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>

#include "model/calendar.h"
#include "platform/utf8.h"

namespace kalvinty::exporter {

namespace {

// Returns whether a code point is a C0 or C1 control character, or DEL.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Returns whether a code point is one of Unicode's noncharacters: U+FDD0 to U+FDEF, and the
// last two of every plane (U+FFFE, U+FFFF, U+1FFFE, ..., U+10FFFF). None is meant for text
// that leaves a program, and XML cannot carry U+FFFE and U+FFFF at all, not even as
// character references: an SVG with one is no XML.
bool IsNoncharacter(char32_t code) {
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

// Returns the number when text is a decimal integer within the 32-bit range.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Returns whether the text is one or more digits.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The three numbers of a date as written, each of digits only.
struct DateParts {
    std::string_view day;
    std::string_view month;
    std::string_view year;
};

// Returns the parts of D.M.YYYY: three runs of digits separated by dots.
std::optional<DateParts> DottedParts(std::string_view text) {
    std::array<std::string_view, 3> parts;
    std::string_view rest = text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = i + 1 < parts.size() ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        parts[i] = rest.substr(0, dot);
        rest.remove_prefix(std::min(dot + 1, rest.size()));
        if (!AllDigits(parts[i])) {
            return std::nullopt;
        }
    }
    return DateParts{parts[0], parts[1], parts[2]};
}

// Returns the parts of an ISO 8601 calendar date in its extended form, YYYY-MM-DD: four,
// two and two digits.
std::optional<DateParts> IsoParts(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const DateParts parts{text.substr(8, 2), text.substr(5, 2), text.substr(0, 4)};
    if (!AllDigits(parts.day) || !AllDigits(parts.month) || !AllDigits(parts.year)) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

std::variant<CalendarDate, UsageError> ParseDate(std::string_view text) {
    std::optional<DateParts> parts = IsoParts(text);
    if (!parts) {
        parts = DottedParts(text);
    }
    if (!parts) {
        return ErrorOf(MessageId::NotADate, {std::string(text)});
    }
    const auto day = WholeNumber(parts->day);
    const auto month = WholeNumber(parts->month);
    const auto year = WholeNumber(parts->year);
    if (!day || !month || !year) {
        return ErrorOf(MessageId::NoSuchDate, {std::string(text)});
    }
    const CalendarDate date{.day = *day, .month = *month, .year = *year};
    if (!DateSerial(date)) {
        return ErrorOf(MessageId::NoSuchDate, {std::string(text)});
    }
    return date;
}

std::optional<std::int32_t> WholeNumberIn(std::string_view text, std::int32_t low,
                                          std::int32_t high) {
    const auto value = WholeNumber(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<UsageError> CheckName(std::string_view name) {
    // Not UTF-8 (overlong forms, surrogates and values past U+10FFFF included) is what JSON
    // and the painters could not carry.
    std::size_t characters = 0;
    std::optional<char32_t> refused;  // the first control character or noncharacter
    std::size_t at = 0;
    while (const std::optional<char32_t> code = plat::DecodeUtf8At(name, at)) {
        ++characters;
        if (!refused && (IsControl(*code) || IsNoncharacter(*code))) {
            refused = code;
        }
    }
    if (at != name.size()) {
        return ErrorOf(MessageId::NameNotUtf8);
    }
    if (characters > kMaxNameCharacters) {
        return ErrorOf(MessageId::NameTooLong,
                       {std::to_string(characters), std::to_string(kMaxNameCharacters)});
    }
    if (refused) {
        // The character itself would break the message's line or the terminal's state.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*refused));
        return ErrorOf(
            IsControl(*refused) ? MessageId::NameControlCharacter : MessageId::NameNoncharacter,
            {code});
    }
    return std::nullopt;
}

}  // namespace kalvinty::exporter
