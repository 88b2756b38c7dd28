// Pieces of the reports, each appended to the string that the report is built in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kalvinty::exporter {

// Appends the characters from first to end.
void AppendRange(std::string& out, const char* first, const char* end);

// Appends value in decimal.
void AppendInteger(std::string& out, std::int64_t value);

// Appends value in decimal with at least width characters, zeros after any sign, as
// printf's "%0*d" writes it.
void AppendPadded(std::string& out, std::int32_t value, int width);

// Appends the date as YYYY-MM-DD.
void AppendIsoDate(std::string& out, std::int32_t year, std::int32_t month, std::int32_t day);

// Appends the shortest text that reads back as the same double.
void AppendDouble(std::string& out, double value);

// Appends a YYYY-MM-DD date as a JSON string, or null for none.
void AppendJsonDate(std::string& out, const std::optional<std::string>& date);

// Appends the text as a JSON string, escaping quotes, backslashes and control characters.
void AppendJsonString(std::string& out, std::string_view text);

// Appends "key": value pairs of whole numbers, comma-separated. The keys are plain names of
// at most 16 characters, which JSON takes as they stand.
void AppendIntegers(std::string& out,
                    std::initializer_list<std::pair<std::string_view, std::int64_t>> pairs);

}  // namespace kalvinty::exporter
