// Two Google benchmarks compared as one figure. Their repetitions run interleaved in random
// order, so that a machine whose load drifts weighs on both alike, and the minimum and the
// median of each are printed with their ratio.
#pragma once

#include <string>

namespace kalvinty::bench {

// Runs the program's benchmarks, 20 repetitions of each interleaved at random unless the
// command line says otherwise (its flags come after these defaults and win), then prints
// the console table, the minimum and median time of each, and
//     ratio NUMERATOR / DENOMINATOR: min R median R, N pairs, middle half L-H
// where the middle half is the first to third quartile of the repetitions' own ratios.
// Returns main's exit status: 1 when either benchmark did not run.
int RunPair(int argc, char** argv, const std::string& numerator, const std::string& denominator);

}  // namespace kalvinty::bench
