// The values of kalvinty-chart's options, checked by the program's own rules: dates that
// exist, whole numbers within their ranges, a name that prints as one line of text, and the
// formats that file names and --format name. Each error is one line that echoes the value
// as given, except where the value itself cannot be shown on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "exporter/request.h"

namespace kalvinty::exporter {

// Returns the error "<what><value>".
UsageError ErrorWithValue(std::string_view what, std::string_view value);

// Returns the date of a text D.M.YYYY (digits only, one or more each), or the error for a
// text of another form or a date that the calendar lacks.
std::variant<CalendarDate, UsageError> ParseDate(std::string_view text);

// Returns the number when text is a decimal integer (an optional minus, then digits only)
// from low to high.
std::optional<std::int32_t> WholeNumberIn(std::string_view text, std::int32_t low,
                                          std::int32_t high);

// Returns what is wrong with a first name, or nothing: it must be UTF-8 (no overlong forms,
// surrogates or values past U+10FFFF), hold no control character (U+0000 to U+001F, U+007F
// to U+009F) and no noncharacter (U+FDD0 to U+FDEF, U+FFFE and U+FFFF of every plane), and
// at most kMaxNameCharacters characters.
std::optional<UsageError> CheckName(std::string_view name);

// Returns the format a name gives (png, svg, pdf, json, csv, text or ics, in any case).
std::optional<Format> FormatNamed(std::string_view name);

// Returns the format that the file name's extension names; .txt is text.
std::optional<Format> FormatOfFile(std::string_view path);

// Returns whether the format is a picture (PNG, SVG or PDF), which goes only to a file.
bool IsPicture(Format format);

}  // namespace kalvinty::exporter
