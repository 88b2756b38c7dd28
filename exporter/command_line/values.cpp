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

}  // namespace

std::variant<CalendarDate, UsageError> ParseDate(std::string_view text) {
    std::array<std::string_view, 3> parts;
    std::string_view rest = text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = i + 1 < parts.size() ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) {
            return ErrorWithValue("not a date (D.M.YYYY): ", text);
        }
        parts[i] = rest.substr(0, dot);
        rest.remove_prefix(std::min(dot + 1, rest.size()));
        if (parts[i].empty() || !std::all_of(parts[i].begin(), parts[i].end(),
                                             [](char c) { return c >= '0' && c <= '9'; })) {
            return ErrorWithValue("not a date (D.M.YYYY): ", text);
        }
    }
    const auto day = WholeNumber(parts[0]);
    const auto month = WholeNumber(parts[1]);
    const auto year = WholeNumber(parts[2]);
    if (!day || !month || !year) {
        return ErrorWithValue("no such date: ", text);
    }
    const CalendarDate date{.day = *day, .month = *month, .year = *year};
    if (!DateSerial(date)) {
        return ErrorWithValue("no such date: ", text);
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
        return UsageError{"the name is not valid UTF-8"};
    }
    if (characters > kMaxNameCharacters) {
        return UsageError{"the name has " + std::to_string(characters) + " characters, at most " +
                          std::to_string(kMaxNameCharacters)};
    }
    if (refused) {
        // The character itself would break the message's line or the terminal's state.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*refused));
        return UsageError{std::string("the name contains the ") +
                          (IsControl(*refused) ? "control character " : "noncharacter ") + code};
    }
    return std::nullopt;
}

}  // namespace kalvinty::exporter
