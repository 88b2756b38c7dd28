#include "model/critical_span.h"

namespace kalvinty {

std::vector<CriticalDay> CriticalDaysFrom(std::int64_t firstN, int count) {
    std::vector<CriticalDay> days;
    for (int k = 0; k < count; ++k) {
        CriticalDay day{k, {}};
        for (const CycleKind kind : kCycles) {
            day.crosses[static_cast<std::size_t>(kind)] = CrossesZero(kind, firstN + k);
        }
        if (day.Multiplicity() > 0) {
            days.push_back(day);
        }
    }
    return days;
}

}  // namespace kalvinty
