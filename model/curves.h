// The three biorhythm cycles (model/cycles.h) sampled once a day over the chart's 40-day
// window (model/window.h) and mapped into a frame of device units; and their critical days.
//
// The formulas, their order of operations and the ten-decimal pi are part of the contract:
// a chart must land on the same device points wherever it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/cycles.h"
#include "model/window.h"

namespace kalvinty {

inline constexpr double kPi = 3.1415926535;

struct ChartPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

using Curve = std::array<ChartPoint, kChartSamples>;

// The three polylines, owned by value so that sampling can neither allocate nor fail.
struct CurveSet {
    std::array<Curve, kCycles.size()> curves{};

    Curve& operator[](CycleKind kind) { return curves[static_cast<std::size_t>(kind)]; }
    const Curve& operator[](CycleKind kind) const { return curves[static_cast<std::size_t>(kind)]; }
};

// Returns sin(n * pi * 2 / P) for day n since birth, in exactly that order of operations;
// exact for every n that a double holds exactly (|n| < 2^53).
double CycleValue(CycleKind kind, std::int64_t n);

// Returns whether day n since birth is a critical day of the cycle, a day on which it
// crosses zero: its value is exactly zero on day n, or it has one sign on day n and the
// other on day n + 1. A crossing between two days' samples thus belongs to the earlier day,
// the last one before the sign changes.
bool CrossesZero(CycleKind kind, std::int64_t n);

// Returns whether a cycle whose value is today on one day and tomorrow on the next crosses
// zero on the first: the rule of CrossesZero, for callers that have both values at hand.
constexpr bool CrossesBetween(double today, double tomorrow) {
    return today == 0.0 || (today < 0.0 && tomorrow > 0.0) || (today > 0.0 && tomorrow < 0.0);
}

// One day of the window on which one or more cycles cross zero (model/critical_span.h finds
// them over any run of days, a column being a day's place in its run).
struct CriticalDay {
    int column = 0;
    std::array<bool, kCycles.size()> crosses{};  // by CycleKind

    bool Crosses(CycleKind kind) const { return crosses[static_cast<std::size_t>(kind)]; }
    // Returns how many cycles cross on the day: 1 single, 2 double, 3 treble critical.
    int Multiplicity() const;
};

// Returns the critical days of the 40-day window around lifeDays in column order, each day
// once with every cycle that crosses zero on it; for any lifeDays.
std::vector<CriticalDay> CriticalDays(std::int32_t lifeDays);

// Fills all 120 points for the days lifeDays - 10 .. lifeDays + 29, each at its column's x,
// for any lifeDays and frame; coordinates beyond the 32-bit range are clamped. The variant
// picks the y rule: screen y = trunc((1 - s) / 2 * H), page y = trunc((1 - s) * H / 2 + T).
void SampleCurves(std::int32_t lifeDays, const ChartFrame& frame, ChartVariant variant,
                  CurveSet& curves);

}  // namespace kalvinty
