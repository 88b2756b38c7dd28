#!/usr/bin/env bash
# Sets up, builds and runs every test: the native suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build under Wine, and a
# bounded fuzzing run.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
scripts/setup-debian.sh

jobs="$(nproc)"
status=0
for preset in ci asan; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs" || status=1
done

# The Windows program, cross-compiled, its tests run under Wine with their own X server and
# wine server (scripts/wine-env.sh). A build that fails stops the script, as above.
echo "== win32 =="
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
scripts/wine-env.sh build/win32 ctest --preset win32 -j "$jobs" || status=1

# The readers of the birth-data file and of the edit fields under libFuzzer, 60 s each.
echo "== fuzz =="
scripts/fuzz.sh 60 build/fuzz || status=1
exit $status
