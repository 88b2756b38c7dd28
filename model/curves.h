// The three biorhythm cycles sampled once a day over the chart's 40-day window
// (model/window.h) and mapped into a frame of device units.
//
// The formulas, their order of operations and the ten-decimal pi are part of the contract:
// a chart must land on the same device points wherever it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/window.h"

namespace kalvinty {

enum class CycleKind { Physical, Psychic, Intellectual };

// The cycles in the order that holds everywhere: arrays, drawing and legends.
inline constexpr std::array<CycleKind, 3> kCycles = {CycleKind::Physical, CycleKind::Psychic,
                                                     CycleKind::Intellectual};

inline constexpr double kPi = 3.1415926535;

// Returns the period of a cycle in days: 23, 28 or 33.
constexpr double PeriodOf(CycleKind kind) {
    switch (kind) {
        case CycleKind::Physical:
            return 23.0;
        case CycleKind::Psychic:
            return 28.0;
        case CycleKind::Intellectual:
            return 33.0;
    }
    return 0.0;
}

struct ChartPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// Screen: y = trunc((1 - s) / 2 * H). Page: y = trunc((1 - s) * H / 2 + T).
enum class ChartVariant { Screen, Page };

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
// for any lifeDays and frame; coordinates beyond the 32-bit range are clamped.
void SampleCurves(std::int32_t lifeDays, const ChartFrame& frame, ChartVariant variant,
                  CurveSet& curves);

}  // namespace kalvinty
