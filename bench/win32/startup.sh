#!/usr/bin/env bash
# Start-up figures of the Windows program under Wine, run inside scripts/wine-env.sh by
# scripts/bench-win32.sh: kalvinty.exe against an empty dialog program built with the same
# toolchain, build type, link flags and application manifest (bench/win32), and that program
# showing Kalvinty's dialog template, controls and all, which tells what the controls cost.
# start_probe.exe times one start, from CreateProcess until the dialog is shown and idle,
# and until the process has ended after Cancel; the runs are interleaved, ROUNDS of each (at
# least 15).
#
#     bench/win32/startup.sh PROBE KALVINTY EMPTY TEMPLATE [ROUNDS]     (default 30)
#
# The programs are Windows paths (Z:/...). Prints its report and the table's rows.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
probe=$1 kalvinty=$2 empty=$3 template=$4
rounds=${5:-30}
# shellcheck source=bench/lib.sh
source "$here/../lib.sh"
# The probe runs under Wine: no Linux measuring tool is needed.
# shellcheck disable=SC2119
bench_setup

# "SHOWN PEAK ENDED": column 2 the time to the shown dialog, 3 the peak working set, 4 the
# time to the end.
start() { wine "$probe" "$1" | tr -d '\r'; }
case_kalvinty() { start "$kalvinty"; }
case_empty() { start "$empty"; }
case_template() { start "$template"; }

# The first starts in a new prefix set Wine up for such programs (its fonts, its registry)
# and have been seen to show no window in the probe's time: each program starts once,
# untimed, before the rounds, and once more when that start fails. A program that fails
# in the rounds still stops the benchmark.
for program in "$kalvinty" "$empty" "$template"; do
    if ! start "$program" >/dev/null 2>&1; then
        echo "startup.sh: the first start of $program failed; starting it again" >&2
        start "$program" >/dev/null
    fi
done
bench_rounds "$rounds" kalvinty empty template

echo "== start-up under Wine, $rounds interleaved rounds"
bench_summary kalvinty:kalvinty.exe "empty:empty dialog program" \
    "template:empty program, template 102"
for name in kalvinty empty template; do
    read -r e_min e_median < <(bench_stat "$name" 4)
    awk -v n="$name" -v a="$e_min" -v b="$e_median" \
        'BEGIN { printf "%-10s ended after %.1f ms at least, %.1f ms in the median\n", n, a / 1000, b / 1000 }'
done

echo
bench_header
read -r min median low high < <(bench_ratio kalvinty empty 2)
bench_row "Windows start-up under Wine, against an empty dialog program" "$median" "$min" \
    "$low–$high" "≤ 1.3" "$(bench_verdict 1.3 "$median" "$min" "$high")"
read -r min median low high < <(bench_ratio kalvinty empty 4)
bench_row "Windows start-up and end under Wine, against an empty dialog program" "$median" \
    "$min" "$low–$high" "none" "reported"
read -r min median low high < <(bench_ratio template empty 2)
bench_row "empty program with template 102 under Wine, against the empty dialog" "$median" \
    "$min" "$low–$high" "none" "reported"
if [ "$(bench_stat kalvinty 3 | cut -d ' ' -f 1)" != 0 ]; then
    read -r min median low high < <(bench_ratio kalvinty empty 3)
    bench_row "Windows peak working set under Wine, against an empty dialog program" \
        "$median" "$min" "$low–$high" "none" "reported"
fi
