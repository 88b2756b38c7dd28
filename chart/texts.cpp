/*
 * Builds the chart's short texts from calendar values. The header is joined from separately
 * formatted numbers, the looked-up month name and the caller's name, while a day label first turns
 * its column into a date.
 */
#include "chart/texts.h"

#include <cstdio>

#include "model/window.h"

namespace kalvinty::chart {

std::string_view PolishMonthName(std::int32_t month) {
    static constexpr std::string_view kNames[] = {
        "Styczen", "Luty",     "Marzec",   "Kwiecien",    "Maj",      "Czerwiec",
        "Lipiec",  "Sierpien", "Wrzesien", "Pazdziernik", "Listopad", "Grudzien"};
    // Checked before the subtraction below, so the index stays within 0..11.
    if (month < 1 || month > 12) {
        return {};
    }
    return kNames[month - 1];
}

std::string PageHeader(const CalendarDate& target, std::string_view name, std::int32_t lifeDays) {
    // Each buffer fits any int32: the year needs at most 11 characters, two spaces and the
    // terminator, 14 of 16.
    char dayText[16];
    char yearText[16];
    char countText[16];
    std::snprintf(dayText, sizeof dayText, "%02d ", static_cast<int>(target.day));
    std::snprintf(yearText, sizeof yearText, " %d ", static_cast<int>(target.year));
    std::snprintf(countText, sizeof countText, " %d", static_cast<int>(lifeDays));
    std::string header = dayText;
    header += PolishMonthName(target.month);
    header += yearText;
    // Appended rather than formatted, so percent signs and long names pass through whole.
    header += name;
    header += countText;
    return header;
}

std::optional<std::string> DayLabel(double targetSerial, int column) {
    const auto date = DateOfColumn(targetSerial, column);
    if (!date) {
        return std::nullopt;
    }
    // No zero padding here: day 5 gives "5", where the header has "05".
    return std::to_string(date->day);
}

}  // namespace kalvinty::chart
