// The texts that the chart draws besides its legend: the day labels, the Polish month names
// and the printout's header line. They are written without diacritics, as the printout has
// always shown them; the name in the header is the user's, shown as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/calendar.h"

namespace kalvinty::chart {

// Returns the month's name as printed, or an empty text for a month outside 1..12.
std::string_view PolishMonthName(std::int32_t month);

// Returns the printout's header for the target date, the name and the count: "05 Grudzien
// 2001 Anna 9000". The name is plain text; a month outside 1..12 leaves its name empty.
std::string PageHeader(const CalendarDate& target, std::string_view name, std::int32_t lifeDays);

// Returns the day label of column k for a target serial, its date's day of the month, or
// nothing when the day lies outside the calendar.
std::optional<std::string> DayLabel(double targetSerial, int column);

}  // namespace kalvinty::chart
