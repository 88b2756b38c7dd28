#!/usr/bin/env bash
# Start-up figure of the dialog program: wall time and peak RSS from the start of the
# process to its first painted dialog, offscreen, for the shipped ui/kalvinty against a
# truly empty Qt dialog and against a Qt dialog with one label (which pays for loading the
# font database, as any dialog with text must). All three run as they are built; the
# preloaded kalvinty_first_paint_exit ends each after its first paint. The runs are
# interleaved, ROUNDS of each (at least 15); minima and medians are printed.
#
#     bench/startup.sh [BUILD_DIR] [ROUNDS]       (default build/default, 30)
#
# Use a Release or RelWithDebInfo build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build/default}" && pwd)
rounds=${2:-30}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"
bench_setup "$build"

hook=$build/bench/libkalvinty_first_paint_exit.so
program=$build/ui/kalvinty
dialog=$build/bench/kalvinty_bench_dialog
bench_require "$hook" "$program" "$dialog"
export QT_QPA_PLATFORM=offscreen

# Kalvinty starts where its birth data is, as a user's would be.
home=$bench_work/home
mkdir "$home"
printf '7\n5\n1975\n14\n' >"$home/kalvint.txt"

case_kalvinty() { (cd "$home" && bench_measure --preload "$hook" "$program"); }
case_empty() { (cd "$home" && bench_measure --preload "$hook" "$dialog"); }
case_label() { (cd "$home" && bench_measure --preload "$hook" "$dialog" --label); }

bench_rounds "$rounds" kalvinty empty label

echo "== start-up to the first painted dialog, offscreen, $rounds interleaved rounds"
bench_summary kalvinty:kalvinty "empty:empty QDialog" "label:QDialog with one label"

echo
bench_header
for against in label empty; do
    for column in 2 3; do
        read -r min median low high < <(bench_ratio kalvinty "$against" "$column")
        what=$([ "$column" = 2 ] && echo "wall time" || echo "peak RSS")
        if [ "$against" = label ]; then
            bench_row "start-up $what, against a one-label QDialog" "$median" "$min" \
                "$low–$high" "≤ 1.15" "$(bench_verdict 1.15 "$median" "$min" "$high")"
        else
            bench_row "start-up $what, against an empty QDialog" "$median" "$min" \
                "$low–$high" "none" "reported"
        fi
    done
done
