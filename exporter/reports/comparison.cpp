/*
 * Counts the second person's days to the same target date and hands both counts, the first
 * person's first, to the compatibility model.
 */
#include "exporter/reports/comparison.h"

namespace kalvinty::exporter {

Comparison ComparisonOf(const Birth& second, const CalendarDate& target, std::int32_t lifeDays) {
    Comparison comparison;
    comparison.second = second;
    comparison.lifeDays = CheckedLifeDays(second, target).count;
    comparison.compatibility = CompatibilityOf(lifeDays, comparison.lifeDays);
    return comparison;
}

}  // namespace kalvinty::exporter
