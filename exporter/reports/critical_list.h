// The critical days of --critical: over the chart's 40-day window around the target date, or
// over a span of days, found by the model's rule (model/critical_span.h) on the same day
// count as the chart's. Numbers only: the formats write them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "exporter/reports/person.h"
#include "model/calendar.h"
#include "model/curves.h"

namespace kalvinty::exporter {

// The days of a list given by their first and last date, both included.
struct DaySpan {
    CalendarDate from;
    CalendarDate to;
};

struct CriticalList {
    Person person;
    double firstSerial = 0.0;           // the date of the list's first day
    std::int64_t firstN = 0;            // the first day since birth, counted as the chart counts it
    int days = 0;                       // the days the list covers
    std::vector<CriticalDay> critical;  // columns count the days from the first one
    std::optional<int> targetColumn;    // the target date's column; none for a span

    // Returns the date of the list's day k (0 .. days - 1), or nothing past the calendar's
    // ends (a window around a target near 1 January 100 or 31 December 9999).
    std::optional<CalendarDate> DateOf(int column) const {
        return CalendarDateOf(firstSerial + column);
    }
    // Returns the day since birth of the list's day k; day n is day n + 1 of life.
    std::int64_t DayOf(int column) const { return firstN + column; }
};

// Returns the list of the person's critical days over the span, or over the chart's window
// around the target date when there is no span; every date must exist.
CriticalList MakeCriticalList(const Person& person, const CalendarDate& target,
                              const std::optional<DaySpan>& span);

}  // namespace kalvinty::exporter
