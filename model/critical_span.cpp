#include "model/critical_span.h"

#include <array>

namespace kalvinty {

std::vector<CriticalDay> CriticalDaysFrom(std::int64_t firstN, int count) {
    std::vector<CriticalDay> days;
    // Each day's values serve twice, as the day before's tomorrow and then as today: one sine
    // a day and cycle, where CrossesZero day by day would take two.
    std::array<double, kCycles.size()> today{};
    for (const CycleKind kind : kCycles) {
        today[static_cast<std::size_t>(kind)] = CycleValue(kind, firstN);
    }
    for (int k = 0; k < count; ++k) {
        CriticalDay day{k, {}};
        for (const CycleKind kind : kCycles) {
            const auto i = static_cast<std::size_t>(kind);
            const double tomorrow = CycleValue(kind, firstN + k + 1);
            day.crosses[i] = CrossesBetween(today[i], tomorrow);
            today[i] = tomorrow;
        }
        if (day.Multiplicity() > 0) {
            days.push_back(day);
        }
    }
    return days;
}

}  // namespace kalvinty
