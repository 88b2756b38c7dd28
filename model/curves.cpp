#include "model/curves.h"

#include <algorithm>
#include <cmath>

#include "model/critical_span.h"

namespace kalvinty {
namespace {

// Returns sin(n * pi * 2 / P). n is a double so that days near the ends of the 32-bit range
// need no overflowing arithmetic; every such n is exact.
double SineOf(double n, CycleKind kind) {
    return std::sin(n * kPi * 2 / PeriodOf(kind));
}

// Returns the screen y: trunc(((1 - s) / 2) * H), for s in [-1, 1] within 0..H.
std::int32_t ScreenY(double s, const ChartFrame& frame) {
    return TruncToInt32(((1 - s) / 2) * frame.H);
}

// Returns the page y: trunc((1 - s) * H / 2 + T), for s in [-1, 1] within T..T + H. T enters
// before the truncation, which can put a trough one dot lower than the screen rule would.
std::int32_t PageY(double s, const ChartFrame& frame) {
    return TruncToInt32((1 - s) * frame.H / 2 + frame.T);
}

// Returns the y of value s in the frame by the variant's rule.
std::int32_t YOf(double s, const ChartFrame& frame, ChartVariant variant) {
    switch (variant) {
        case ChartVariant::Screen:
            return ScreenY(s, frame);
        case ChartVariant::Page:
            return PageY(s, frame);
    }
    return 0;
}

}  // namespace

double CycleValue(CycleKind kind, std::int64_t n) {
    return SineOf(static_cast<double>(n), kind);
}

bool CrossesZero(CycleKind kind, std::int64_t n) {
    return CrossesBetween(CycleValue(kind, n), CycleValue(kind, n + 1));
}

int CriticalDay::Multiplicity() const {
    return static_cast<int>(std::count(crosses.begin(), crosses.end(), true));
}

std::vector<CriticalDay> CriticalDays(std::int32_t lifeDays) {
    return CriticalDaysFrom(DayOfColumn(lifeDays, 0), kChartSamples);
}

void SampleCurves(std::int32_t lifeDays, const ChartFrame& frame, ChartVariant variant,
                  CurveSet& curves) {
    const auto firstN = static_cast<double>(DayOfColumn(lifeDays, 0));
    for (std::int32_t k = 0; k < kChartSamples; ++k) {
        const double n = firstN + k;
        const std::int32_t x = ColumnX(frame, k);
        for (const CycleKind kind : kCycles) {
            curves[kind][static_cast<std::size_t>(k)] = {x, YOf(SineOf(n, kind), frame, variant)};
        }
    }
}

}  // namespace kalvinty
