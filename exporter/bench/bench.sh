#!/usr/bin/env bash
# Times whole runs of kalvinty-chart: one chart against an empty offscreen Qt program (the
# start-up floor of any Qt program), and a batch of 1000 charts on one core. Prints the
# figures; it judges nothing. Use a Release or RelWithDebInfo build:
#
#   exporter/bench/bench.sh [build-dir]        (default: build/default)
#
# hyperfine is used when installed (apt-get install hyperfine), a loop of date +%s%N if not.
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

one_chart=("$chart" --birth 7.5.1975 --hour 14 --date 5.3.2001 -o "$work/one.png")

# Prints the mean wall time of runs of a command in milliseconds.
mean_ms() {
    local runs=$1
    shift
    if command -v hyperfine >/dev/null; then
        hyperfine --style none -N --warmup 5 --runs "$runs" --export-json "$work/h.json" "$*" \
            >/dev/null
        python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000))' \
            "$work/h.json"
        return
    fi
    local i start end
    for i in 1 2 3 4 5; do "$@" >/dev/null; done
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.1f\n", ns / n / 1e6 }'
}

echo "== one chart (PNG, 620x230) against an empty offscreen Qt program"
empty_ms=$(mean_ms 100 "$empty")
chart_ms=$(mean_ms 100 "${one_chart[@]}")
echo "empty Qt program:  $empty_ms ms"
echo "one chart:         $chart_ms ms"
awk -v c="$chart_ms" -v e="$empty_ms" 'BEGIN { printf "ratio:             %.2f (target at most 1.3)\n", c / e }'

echo "== 1000 charts (PNG) in one batch, pinned to one core"
batch=$work/batch.txt
for ((i = 0; i < 1000; i++)); do
    printf -- '--birth %d.%d.%d --hour %d --date 5.3.2001 --name "Chart %d" -o %s/out/c%d.png\n' \
        $((i % 28 + 1)) $((i % 12 + 1)) $((1940 + i % 70)) $((i % 25)) "$i" "$work" "$i"
done >"$batch"
for run in 1 2 3 4 5; do
    rm -rf "$work/out"
    mkdir "$work/out"
    start=$(date +%s%N)
    taskset -c 0 "$chart" --batch "$batch"
    end=$(date +%s%N)
    files=$(find "$work/out" -name '*.png' | wc -l)
    awk -v ns=$((end - start)) -v run="$run" -v files="$files" \
        'BEGIN { printf "run %d: %.3f s for %d files (target at most 1 s)\n", run, ns / 1e9, files }'
done
