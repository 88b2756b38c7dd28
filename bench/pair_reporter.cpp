/*
 * Runs the registered Google benchmarks and compares their times pair by pair. RunPair hands its
 * single pair to RunPairs, which puts default flags ahead of the caller's, runs everything through
 * a PairReporter and prints the figures afterwards. The reporter still shows the usual console
 * table and meanwhile files each repetition's time, in seconds, under the benchmark's name. The
 * names in a pair must therefore match the registered ones exactly, and benchmarks must be
 * registered before either function is called.
 */
#include "bench/pair_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <vector>

namespace kalvinty::bench {

namespace {

// The console's table, and each repetition's real time in seconds by benchmark.
class PairReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median;
            // letting them in would count them as extra repetitions.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The adjusted time is per iteration in the run's own unit, so 2500 ns divided by
                // 1e9 is stored as 2.5e-6 s.
                seconds_[run.run_name.function_name].push_back(
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
            }
        }
    }

    // An unknown name yields an empty vector, which is inserted, so the method can't be const. Map
    // references survive later insertions, so a caller may hold two at once.
    const std::vector<double>& Seconds(const std::string& name) { return seconds_[name]; }

private:
    std::map<std::string, std::vector<double>> seconds_;
};

// values must not be empty, as the result of min_element is dereferenced; RunPairs checks this
// first.
double Minimum(std::vector<double> values) {
    return *std::min_element(values.begin(), values.end());
}

// The middle value, or the mean of the two middle ones.
double Median(std::vector<double> values) {
    // Sorts its own copy, so the caller's repetitions keep the order in which they are paired.
    // With 20 values the result is the mean of values[9] and values[10].
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int RunPair(int argc, char** argv, const std::string& numerator, const std::string& denominator) {
    return RunPairs(argc, argv, {{numerator, denominator}});
}

int RunPairs(int argc, char** argv,
             const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=20";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.1";
    args.insert(args.end(), {repetitions, interleaving, minTime});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count, so whatever remains after the
    // program name is an error.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<std::string> printed;
    for (const auto& [numerator, denominator] : pairs) {
        const std::vector<double>& a = reporter.Seconds(numerator);
        const std::vector<double>& b = reporter.Seconds(denominator);
        // Every pair is checked before the first ratio is computed, so the second loop can rely on
        // non-empty vectors. A filter on the command line that leaves out one side ends here.
        if (a.empty() || b.empty()) {
            std::fprintf(stderr, "no repetitions of %s and %s to compare\n", numerator.c_str(),
                         denominator.c_str());
            return 1;
        }
        for (const std::string& name : {numerator, denominator}) {
            // A benchmark that takes part in several pairs has its times printed once.
            if (std::find(printed.begin(), printed.end(), name) != printed.end()) {
                continue;
            }
            printed.push_back(name);
            const std::vector<double>& t = reporter.Seconds(name);
            std::printf("%s: min %.2f us, median %.2f us\n", name.c_str(), Minimum(t) * 1e6,
                        Median(t) * 1e6);
        }
    }
    for (const auto& [numerator, denominator] : pairs) {
        const std::vector<double>& a = reporter.Seconds(numerator);
        const std::vector<double>& b = reporter.Seconds(denominator);
        // The i-th repetitions of the two make a pair; how their ratios scatter shows the
        // noise.
        const std::size_t paired = std::min(a.size(), b.size());
        std::vector<double> ratios;
        for (std::size_t i = 0; i < paired; ++i) {
            ratios.push_back(a[i] / b[i]);
        }
        // Only the middle half comes from these sorted ratios; the printed min and median divide
        // the two benchmarks' own figures. With 20 pairs the bounds are ratios[4] and ratios[15],
        // and with one pair both indices are 0.
        std::sort(ratios.begin(), ratios.end());
        std::printf("ratio %s / %s: min %.3f median %.3f, %zu pairs, middle half %.2f-%.2f\n",
                    numerator.c_str(), denominator.c_str(), Minimum(a) / Minimum(b),
                    Median(a) / Median(b), paired, ratios[(paired - 1) / 4],
                    ratios[(3 * paired) / 4]);
    }
    return 0;
}

}  // namespace kalvinty::bench
