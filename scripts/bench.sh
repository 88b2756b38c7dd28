#!/usr/bin/env bash
# Runs every benchmark of the Linux build in the default preset (RelWithDebInfo) and prints
# one table of their figures: each a ratio against a yardstick doing the same work, from
# interleaved runs (or a time or a size where the goal is one), with its goal and verdict.
# Each benchmark's own report goes to stderr, the table to stdout. Not a test: it judges
# nothing by its exit status, and takes about five minutes.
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

# pair_row FIGURE GOAL PROGRAM: runs a pair of Google benchmarks and adds their row.
pair_row() {
    local figure=$1 goal=$2
    shift 2
    local output line
    output=$("$@" 2>/dev/null)
    echo "$output" >&2
    line=$(grep '^ratio ' <<<"$output")
    # ratio A / B: min R median R, N pairs, middle half L-H
    read -r min median spread < <(echo "$line" |
        sed -E 's/.*: min ([0-9.]+) median ([0-9.]+), [0-9]+ pairs, middle half ([0-9.]+-[0-9.]+)/\1 \2 \3/')
    bench_row "$figure" "$median" "$min" "${spread/-/–}" "≤ $goal" \
        "$(bench_verdict "$goal" "$median" "$min")"
}

{
    pair_row "compute command, against a bare QPainter drawing the same" 0.5 \
        "$build/bench/kalvinty_bench_chart"
    bench/startup.sh "$build"
    exporter/bench/bench.sh "$build"
    pair_row "curve sampling, against its 120 sine calls alone" 1.5 \
        "$build/bench/kalvinty_bench_model"
} >&2

echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')),"
echo "load average $load_before before and $(cut -d ' ' -f 1-3 /proc/loadavg) after."
echo
bench_header
cat "$BENCH_TABLE"
