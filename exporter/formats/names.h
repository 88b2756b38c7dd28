// The names that JSON and CSV give a critical day: its multiplicity ("single", "double",
// "treble") and the keys of its crossing cycles, the model's own (model/cycles.h). Stable,
// never translated: scripts read them.
#pragma once

#include <string_view>
#include <vector>

#include "model/curves.h"

namespace kalvinty::exporter {

// Returns "single", "double" or "treble" for a critical day's number of crossing cycles.
inline std::string_view MultiplicityName(const CriticalDay& day) {
    constexpr std::string_view kNames[] = {"single", "double", "treble"};
    const int multiplicity = day.Multiplicity();
    return multiplicity >= 1 && multiplicity <= 3 ? kNames[multiplicity - 1] : std::string_view();
}

// Returns the keys of the cycles that cross zero on the day, in their order.
inline std::vector<std::string_view> CrossingCycleKeys(const CriticalDay& day) {
    std::vector<std::string_view> keys;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            keys.push_back(KeyOf(kind));
        }
    }
    return keys;
}

}  // namespace kalvinty::exporter
