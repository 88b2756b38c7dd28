// The compatibility of two people: how nearly each of their cycles is in phase.
//
// Both people's cycles advance one day a day, so the distance between their phases, and
// with it every figure here, is the same on every date: it depends only on the difference
// of their life-day counts on a common date.
#pragma once

#include <array>
#include <cstdint>

#include "model/curves.h"

namespace kalvinty {

// Returns 100 * (1 - d / (P / 2)) for the cycle of period P, where d is the distance of the
// two life-day counts modulo P folded into 0..P/2: 100 for the same phase, 0 for opposite
// phases (a P of 28 days, d = 14), 100 / 23 and 100 / 33 at the farthest the odd periods
// allow. For any two counts.
double Compatibility(CycleKind kind, std::int32_t lifeDaysA, std::int32_t lifeDaysB);

struct CompatibilitySet {
    std::array<double, kCycles.size()> byCycle{};  // by CycleKind
    double average = 0.0;                          // of the three, weighted alike

    double operator[](CycleKind kind) const { return byCycle[static_cast<std::size_t>(kind)]; }
};

// Returns the compatibility of each cycle and their average.
CompatibilitySet CompatibilityOf(std::int32_t lifeDaysA, std::int32_t lifeDaysB);

}  // namespace kalvinty
