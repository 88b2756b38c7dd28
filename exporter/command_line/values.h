// The values of kalvinty-chart's options, checked by the program's own rules: dates that
// exist, whole numbers within their ranges, and a name that prints as one line of text. Each
// error is one line that echoes the value as given, except where the value itself cannot be
// shown on one line. Which option takes which value, and how options combine, is the
// request's business (command_line/request.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "exporter/command_line/usage_error.h"
#include "model/calendar.h"

namespace kalvinty::exporter {

// A name longer than any printed header line can show, and short enough that no picture of
// it costs more than a plain one.
inline constexpr std::size_t kMaxNameCharacters = 4096;

// Returns the date of a text D.M.YYYY (digits only, one or more each) or YYYY-MM-DD (ISO
// 8601's calendar date: four, two and two digits), or the error for a text of another form
// or a date that the calendar lacks; both forms are checked alike.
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

}  // namespace kalvinty::exporter
