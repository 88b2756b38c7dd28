// SampleCurves against a floor of the same 120 sine calls and nothing else; the mapping into
// device units should cost at most half as much again as the sines themselves.
#include "model/curves.h"

#include <benchmark/benchmark.h>

#include "bench/pair_reporter.h"

#include <cmath>
#include <cstdint>

namespace kalvinty {
namespace {

constexpr ChartFrame kScreen{620, 230, 0, 0};
constexpr std::int32_t kLifeDays = 9434;

void BM_SineCallsOnly(benchmark::State& state) {
    std::int32_t lifeDays = kLifeDays;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lifeDays);
        for (std::int32_t k = 0; k < kChartSamples; ++k) {
            const double n = static_cast<double>(lifeDays - kDaysBefore - 1 + k);
            for (const CycleKind kind : kCycles) {
                double s = std::sin(n * kPi * 2 / PeriodOf(kind));
                benchmark::DoNotOptimize(s);
            }
        }
    }
}
BENCHMARK(BM_SineCallsOnly);

void BM_SampleCurves(benchmark::State& state) {
    std::int32_t lifeDays = kLifeDays;
    CurveSet curves;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lifeDays);
        SampleCurves(lifeDays, kScreen, ChartVariant::Screen, curves);
        benchmark::DoNotOptimize(curves);
    }
}
BENCHMARK(BM_SampleCurves);

}  // namespace
}  // namespace kalvinty

int main(int argc, char** argv) {
    return kalvinty::bench::RunPair(argc, argv, "BM_SampleCurves", "BM_SineCallsOnly");
}
