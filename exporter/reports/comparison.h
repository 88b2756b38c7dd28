// The comparison of --compare: the second person's life-day count on the target date and how
// nearly each of their cycles runs in phase with the first person's (model/compatibility.h).
// Numbers only: the formats write them.
#pragma once

#include <cstdint>

#include "model/calendar.h"
#include "model/compatibility.h"

namespace kalvinty::exporter {

struct Comparison {
    Birth second;
    std::int32_t lifeDays = 0;  // the second person's, on the target date
    CompatibilitySet compatibility;
};

// Returns the comparison with the second person of a first person who has lifeDays on the
// target date; both dates must exist.
Comparison ComparisonOf(const Birth& second, const CalendarDate& target, std::int32_t lifeDays);

}  // namespace kalvinty::exporter
