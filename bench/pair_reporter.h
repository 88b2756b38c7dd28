// Google benchmarks compared two by two, each pair one figure. Their repetitions run
// interleaved in random order, so that a machine whose load drifts weighs on all alike, and
// the minimum and the median of each are printed with each pair's ratio.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kalvinty::bench {

// Runs the program's benchmarks, 20 repetitions of each interleaved at random unless the
// command line says otherwise (its flags come after these defaults and win), then prints
// the console table, the minimum and median time of each, and
//     ratio NUMERATOR / DENOMINATOR: min R median R, N pairs, middle half L-H
// where the middle half is the first to third quartile of the repetitions' own ratios.
// Returns main's exit status: 1 when either benchmark did not run.
int RunPair(int argc, char** argv, const std::string& numerator, const std::string& denominator);

// The same for several pairs of the program's benchmarks: one ratio line for each, in order.
int RunPairs(int argc, char** argv,
             const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace kalvinty::bench
