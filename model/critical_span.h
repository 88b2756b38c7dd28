// Critical days over any run of days, not only the chart's 40: a calendar of them for a
// month or for decades is the same rule, CrossesZero, applied day by day.
#pragma once

#include <cstdint>
#include <vector>

#include "model/curves.h"

namespace kalvinty {

// Returns the critical days among the count days from day firstN since birth on (none for
// count <= 0), in order, each once with every cycle that crosses zero on it; a day's column
// is its place in the run, 0 for day firstN. For any firstN whose run ends within 2^53.
std::vector<CriticalDay> CriticalDaysFrom(std::int64_t firstN, int count);

}  // namespace kalvinty
