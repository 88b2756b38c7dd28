// Pieces of the formats' files, each appended to the string that a file is built in, numbers
// through to_chars. A batch writes files by the thousand, and a chart's JSON has about 600
// such pieces: the small ones are defined here, so that each writer inlines them.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/calendar.h"

namespace kalvinty::exporter {

// Appends the characters from first to end. (The pair of pointers alone would take
// std::string's iterator overload, several times slower for such short pieces.)
inline void AppendRange(std::string& out, const char* first, const char* end) {
    out.append(first, static_cast<std::size_t>(end - first));
}

// Appends value in decimal.
inline void AppendInteger(std::string& out, std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

// Appends value in decimal with at least width characters, zeros after any sign, as
// printf's "%0*d" writes it.
inline void AppendPadded(std::string& out, std::int32_t value, int width) {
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

// Appends the date as YYYY-MM-DD.
inline void AppendIsoDate(std::string& out, const CalendarDate& date) {
    AppendPadded(out, date.year, 4);
    out += '-';
    AppendPadded(out, date.month, 2);
    out += '-';
    AppendPadded(out, date.day, 2);
}

// Appends the shortest text that reads back as the same double.
inline void AppendDouble(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

// Appends "key": value pairs of whole numbers, comma-separated. Each pair is put together
// in a buffer and appended whole. The keys are plain names of at most 16 characters, which
// JSON takes as they stand.
inline void AppendIntegers(std::string& out,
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

// Appends a YYYY-MM-DD date as a JSON string, or null for none.
inline void AppendJsonDate(std::string& out, const std::optional<std::string>& date) {
    if (date) {
        out += '"';
        out += *date;  // digits and dashes only
        out += '"';
    } else {
        out += "null";
    }
}

// Appends the text as a JSON string, escaping quotes, backslashes and control characters.
void AppendJsonString(std::string& out, std::string_view text);

// Returns a date as YYYY-MM-DD, or nothing for none.
std::optional<std::string> IsoDateOf(const std::optional<CalendarDate>& date);

}  // namespace kalvinty::exporter
