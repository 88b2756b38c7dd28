// The critical days of --critical: over the chart's 40-day window around the target date,
// or over the span of --from and --to, found by the model's rule (model/critical_span.h) on
// the same day count as the chart's; and their JSON and CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exporter/request.h"
#include "model/calendar.h"
#include "model/curves.h"

namespace kalvinty::exporter {

struct CriticalList {
    ChartRequest request;
    double firstSerial = 0.0;           // the date of the list's first day
    std::int64_t firstN = 0;            // the first day since birth, counted as the chart counts it
    int days = 0;                       // the days the list covers
    std::vector<CriticalDay> critical;  // columns count the days from the first one

    // Returns the date of the list's day k (0 .. days - 1), or nothing past the calendar's
    // ends (a window around a target near 1 January 100 or 31 December 9999).
    std::optional<CalendarDate> DateOf(int column) const {
        return CalendarDateOf(firstSerial + column);
    }
    // Returns the day since birth of the list's day k; day n is day n + 1 of life.
    std::int64_t DayOf(int column) const { return firstN + column; }
    // Returns the column of the target date, or nothing for a list over --from and --to.
    std::optional<int> TargetColumn() const;
};

// Returns the list of a request with --critical, whose dates exist.
CriticalList MakeCriticalList(const ChartRequest& request);

// One UTF-8 JSON object: the request (birth, hour, name), the first and last date, and
// criticalDays, each with its date, n, multiplicity and cycles as the chart's JSON has them.
std::string CriticalJson(const CriticalList& list);

// A header row, then one row a critical day: date, n, critical and critical_cycles, the
// columns of the chart's CSV.
std::string CriticalCsv(const CriticalList& list);

// Returns a date as YYYY-MM-DD, or nothing for none.
std::optional<std::string> IsoDateOf(const std::optional<CalendarDate>& date);

}  // namespace kalvinty::exporter
