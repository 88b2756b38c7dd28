#!/usr/bin/env bash
# Runs every benchmark of the Linux build in the default preset (RelWithDebInfo) and prints
# one table of their figures: each a ratio against a yardstick doing the same work, from
# interleaved runs (or a size where the goal is one), with its goal and verdict. Each
# benchmark's own report goes to stderr, the table to stdout. Not a test: it judges nothing
# by its exit status, and takes about a quarter of an hour (the 10 000-chart batches most).
#
#     scripts/bench.sh
#
# On a machine shared with other work the figures scatter; the table says how much (the
# middle half of the pairs' own ratios) and the load average before and after.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
# shellcheck source=bench/lib.sh
source bench/lib.sh

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j $((jobs < 6 ? jobs : 6)) >/dev/null
build=build/default

BENCH_TABLE=$(mktemp)
export BENCH_TABLE
trap 'rm -f "$BENCH_TABLE"' EXIT
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

# pair_row OUTPUT PAIR FIGURE GOAL: adds the row of one pair ("A / B") of a program of Google
# benchmarks, from its output; a goal of "none" only reports.
pair_row() {
    local output=$1 pair=$2 figure=$3 goal=$4
    local line min median low high
    line=$(grep "^ratio $pair:" <<<"$output")
    # ratio A / B: min R median R, N pairs, middle half L-H
    read -r min median low high < <(echo "$line" |
        sed -E 's/.*: min ([0-9.]+) median ([0-9.]+), [0-9]+ pairs, middle half ([0-9.]+)-([0-9.]+)/\1 \2 \3 \4/')
    if [ "$goal" = none ]; then
        bench_row "$figure" "$median" "$min" "$low–$high" none reported
    else
        bench_row "$figure" "$median" "$min" "$low–$high" "≤ $goal" \
            "$(bench_verdict "$goal" "$median" "$min" "$high")"
    fi
}

{
    output=$("$build/bench/kalvinty_bench_chart" 2>/dev/null)
    echo "$output"
    pair_row "$output" "BM_ComputeCommand / BM_TypicalQPainter" \
        "compute command, against a typical QPainter drawing the same" 0.5
    pair_row "$output" "BM_ComputeCommand / BM_DirectPixels" \
        "compute command, against direct pixels with its texts drawn once" none
    bench/startup.sh "$build"
    exporter/bench/bench.sh "$build"
    output=$("$build/bench/kalvinty_bench_model" 2>/dev/null)
    echo "$output"
    pair_row "$output" "BM_SampleCurves / BM_SineCallsOnly" \
        "curve sampling, against its 120 sine calls alone" 1.5
} >&2

echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')),"
echo "load average $load_before before and $(cut -d ' ' -f 1-3 /proc/loadavg) after."
echo
bench_header
cat "$BENCH_TABLE"
