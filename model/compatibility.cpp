/*
 * Scores how close two people's cycles are in phase, from the difference of their life-day counts.
 */
#include "model/compatibility.h"

namespace kalvinty {

double Compatibility(CycleKind kind, std::int32_t lifeDaysA, std::int32_t lifeDaysB) {
    const double period = PeriodOf(kind);
    // The periods are whole days; 64 bits hold the difference of any two counts.
    const auto days = static_cast<std::int64_t>(period);
    // The remainder takes the dividend's sign, hence the added period: counts 10 and 15 over 23
    // days give -5, then 18, which folds to distance 5.
    const std::int64_t ahead = ((std::int64_t{lifeDaysA} - lifeDaysB) % days + days) % days;
    const std::int64_t distance = ahead <= days - ahead ? ahead : days - ahead;
    return 100 * (1 - static_cast<double>(distance) / (period / 2));
}

CompatibilitySet CompatibilityOf(std::int32_t lifeDaysA, std::int32_t lifeDaysB) {
    CompatibilitySet set;
    double sum = 0.0;
    for (const CycleKind kind : kCycles) {
        set.byCycle[static_cast<std::size_t>(kind)] = Compatibility(kind, lifeDaysA, lifeDaysB);
        sum += set[kind];
    }
    set.average = sum / static_cast<double>(kCycles.size());
    return set;
}

}  // namespace kalvinty
