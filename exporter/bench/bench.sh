#!/usr/bin/env bash
# Times whole runs of kalvinty-chart: one chart against an empty offscreen Qt program (the
# start-up floor of any Qt program), and a batch of 1000 charts on one core. Prints the
# figures; it judges nothing. Use a Release or RelWithDebInfo build:
#
#   exporter/bench/bench.sh [build-dir]        (default: build/default)
#
# The two programs of the first figure run in turn, so that a machine whose load drifts
# weighs on both alike; medians are printed. Times come from bash's $EPOCHREALTIME, which
# costs no process of its own.
set -euo pipefail

build=${1:-build/default}
chart=$build/exporter/kalvinty-chart
empty=$build/exporter/kalvinty_bench_empty_qt
for program in "$chart" "$empty"; do
    if [ ! -x "$program" ]; then
        echo "bench.sh: $program is not built" >&2
        exit 1
    fi
done
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the seconds a command takes, with microseconds. Qt's own chatter (an empty program
# may warn of a missing runtime directory) is dropped.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== one chart (PNG, 620x230) against an empty offscreen Qt program, 100 runs each"
one_chart=("$chart" --birth 7.5.1975 --hour 14 --date 5.3.2001 -o "$work/one.png")
for ((i = 0; i < 10; i++)); do
    seconds "$empty" >/dev/null
    seconds "${one_chart[@]}" >/dev/null
done
for ((i = 0; i < 100; i++)); do
    seconds "$empty" >>"$work/empty.txt"
    seconds "${one_chart[@]}" >>"$work/chart.txt"
done
empty_s=$(median <"$work/empty.txt")
chart_s=$(median <"$work/chart.txt")
awk -v c="$chart_s" -v e="$empty_s" 'BEGIN {
    printf "empty Qt program:  %.1f ms (median)\n", e * 1000
    printf "one chart:         %.1f ms (median)\n", c * 1000
    printf "ratio:             %.2f (target at most 1.3)\n", c / e
}'

echo "== 1000 charts (PNG) in one batch, pinned to one core"
batch=$work/batch.txt
for ((i = 0; i < 1000; i++)); do
    printf -- '--birth %d.%d.%d --hour %d --date 5.3.2001 --name "Chart %d" -o %s/out/c%d.png\n' \
        $((i % 28 + 1)) $((i % 12 + 1)) $((1940 + i % 70)) $((i % 25)) "$i" "$work" "$i"
done >"$batch"
TIMEFORMAT='%R s, of which %U s user and %S s system'
for run in 1 2 3 4 5; do
    rm -rf "$work/out"
    mkdir "$work/out"
    took=$({ time taskset -c 0 "$chart" --batch "$batch"; } 2>&1)
    files=$(find "$work/out" -name '*.png' | wc -l)
    echo "run $run: $files files in $took (target at most 1 s)"
done
