#!/usr/bin/env bash
# Start-up figure: wall time and peak RSS from start to the first painted dialog, offscreen,
# for Kalvinty and for an empty Qt dialog measured the same way (median of N runs), and for
# a Qt dialog with one label, which pays for loading the fonts as any dialog with text does.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build="${1:-build/default}"
runs="${2:-30}"
probe="$(cd "$build" && pwd)/bench/kalvinty_startup_probe"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

measure() {  # prints "median-ms peak-rss-kb"
    local times=() rss=0
    for _ in $(seq "$runs"); do
        local start end kb
        start=$(date +%s%N)
        kb=$(cd "$scratch" && "$probe" "$@" 2>&1 >/dev/null | awk '/^peak-rss-kb/ {print $2}')
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
        (( kb > rss )) && rss=$kb
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "$median $rss"
}

read -r k_us k_rss < <(measure)
read -r e_us e_rss < <(measure --empty)
read -r l_us l_rss < <(measure --label)
awk -v ku="$k_us" -v kr="$k_rss" -v eu="$e_us" -v er="$e_rss" -v lu="$l_us" -v lr="$l_rss" 'BEGIN {
    printf "%-22s %10s %12s\n", "", "wall (ms)", "peak RSS (MB)"
    printf "%-22s %10.1f %12.1f\n", "kalvinty", ku / 1000, kr / 1024
    printf "%-22s %10.1f %12.1f\n", "empty Qt dialog", eu / 1000, er / 1024
    printf "%-22s %10.1f %12.1f\n", "Qt dialog, one label", lu / 1000, lr / 1024
    printf "%-22s %10.2f %12.2f\n", "ratio to empty", ku / eu, kr / er
    printf "%-22s %10.2f %12.2f\n", "ratio to one label", ku / lu, kr / lr
}'
