#!/usr/bin/env bash
# Figures of kalvinty-chart, each from interleaved runs (bench/lib.sh), minima and medians:
#  - one chart (PNG, 620x230) against an empty offscreen Qt program that ends the same way
#    (_Exit, without Qt's teardown);
#  - 1000 charts in one --batch as PNG against the same 1000 as JSON, and the JSON batch's
#    own time, each into a fresh folder;
#  - the same two batches overwriting the files a previous run left, against a fresh folder;
#  - the size of a screen chart's and a page's PNG file against what a general encoder makes
#    of the same pixels at zlib's default level.
# The batches write on tmpfs (/dev/shm) unless BENCH_DIR names another folder, so that the
# figures show the program rather than the disk.
#
#     exporter/bench/bench.sh [BUILD_DIR] [ROUNDS]     (default build/default, 15)
#
# Use a Release or RelWithDebInfo build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build/default}" && pwd)
rounds=${2:-15}
# shellcheck source=bench/lib.sh
source "$here/../../bench/lib.sh"
bench_setup "$build"

chart=$build/exporter/kalvinty-chart
empty=$build/exporter/kalvinty_bench_empty_qt
png_size=$build/exporter/kalvinty_bench_png_size
bench_require "$chart" "$empty" "$png_size"
export QT_QPA_PLATFORM=offscreen

if [ -z "${BENCH_DIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    BENCH_DIR=/dev/shm
fi
out=$(mktemp -d -p "${BENCH_DIR:-$bench_work}")
trap 'rm -rf "$bench_work" "$out"' EXIT
filesystem=$(stat -f -c %T "$out")

# The same 1000 requests for each format; PREFIX is the folder of the outputs.
batch() {
    local format=$1 prefix=$2
    for ((i = 0; i < 1000; i++)); do
        printf -- '--birth %d.%d.%d --hour %d --date 5.3.2001 --name "Chart %d" -o %s/c%d.%s\n' \
            $((i % 28 + 1)) $((i % 12 + 1)) $((1940 + i % 70)) $((i % 25)) "$i" "$prefix" "$i" \
            "$format"
    done
}
for format in png json; do
    batch "$format" "$out/fresh_$format" >"$bench_work/fresh_$format.txt"
    batch "$format" "$out/over_$format" >"$bench_work/over_$format.txt"
    mkdir "$out/over_$format"
done

case_empty() { bench_measure "$empty"; }
case_chart() {
    bench_measure "$chart" --birth 7.5.1975 --hour 14 --date 5.3.2001 -o "$out/one.png"
}
prepare_fresh_png() { rm -rf "$out/fresh_png" && mkdir "$out/fresh_png"; }
prepare_fresh_json() { rm -rf "$out/fresh_json" && mkdir "$out/fresh_json"; }
case_fresh_png() { bench_measure "$chart" --batch "$bench_work/fresh_png.txt"; }
case_fresh_json() { bench_measure "$chart" --batch "$bench_work/fresh_json.txt"; }
case_over_png() { bench_measure "$chart" --batch "$bench_work/over_png.txt"; }
case_over_json() { bench_measure "$chart" --batch "$bench_work/over_json.txt"; }

bench_rounds $((rounds * 2)) chart empty
bench_rounds "$rounds" fresh_png fresh_json over_png over_json
for format in png json; do
    files=$(find "$out/fresh_$format" -name "*.$format" | wc -l)
    if [ "$files" != 1000 ]; then
        echo "$0: the $format batch wrote $files files, not 1000" >&2
        exit 1
    fi
done

echo "== kalvinty-chart, batches on $filesystem ($out), interleaved rounds"
printf '%-34s %10s %10s\n' "" "min ms" "median ms"
for name in empty chart fresh_png fresh_json over_png over_json; do
    read -r t_min t_median < <(bench_stat "$name" 2)
    case $name in
        empty) label="empty Qt program" ;;
        chart) label="one chart (PNG)" ;;
        fresh_png) label="1000 PNG, fresh folder" ;;
        fresh_json) label="1000 JSON, fresh folder" ;;
        over_png) label="1000 PNG, overwriting" ;;
        over_json) label="1000 JSON, overwriting" ;;
    esac
    awk -v l="$label" -v a="$t_min" -v b="$t_median" \
        'BEGIN { printf "%-34s %10.1f %10.1f\n", l, a / 1000, b / 1000 }'
done
"$chart" --birth 7.5.1975 --hour 14 --date 5.3.2001 --name Anna -o "$out/screen.png"
"$chart" --birth 7.5.1975 --hour 14 --date 5.3.2001 --name Anna --layout page -o "$out/page.png"
read -r _ screen_bytes screen_reference screen_ratio < <("$png_size" "$out/screen.png" 2>/dev/null)
read -r _ page_bytes page_reference page_ratio < <("$png_size" "$out/page.png" 2>/dev/null)
echo "PNG files: screen chart $screen_bytes bytes against $screen_reference," \
    "page at 600 dpi $page_bytes against $page_reference at zlib's default level"

echo
bench_header
read -r min median low high < <(bench_ratio chart empty 2)
bench_row "one chart (PNG), against an empty Qt program" "$median" "$min" "$low–$high" \
    "≤ 1.3" "$(bench_verdict 1.3 "$median" "$min")"
read -r min median low high < <(bench_ratio fresh_png fresh_json 2)
bench_row "1000 PNG in one batch, against the same 1000 as JSON" "$median" "$min" \
    "$low–$high" "≤ 2" "$(bench_verdict 2 "$median" "$min")"
read -r t_min t_median < <(bench_stat fresh_json 2)
read -r j_min j_median < <(awk -v a="$t_min" -v b="$t_median" \
    'BEGIN { printf "%.3f %.3f\n", a / 1e6, b / 1e6 }')
bench_row "1000 JSON in one batch, on $filesystem" "$j_median s" "$j_min s" "" "≤ 0.1 s" \
    "$(bench_verdict 0.1 "$j_median" "$j_min")"
bench_row "PNG file of the screen chart, against zlib's default level" "$screen_ratio" \
    "$screen_ratio" "" "≤ 1.1" "$(bench_verdict 1.1 "$screen_ratio")"
bench_row "PNG file of the page at 600 dpi, against zlib's default level" "$page_ratio" \
    "$page_ratio" "" "≤ 1.1" "$(bench_verdict 1.1 "$page_ratio")"
for format in png json; do
    read -r min median low high < <(bench_ratio "over_$format" "fresh_$format" 2)
    bench_row "1000 ${format^^} overwriting, against a fresh folder" "$median" "$min" \
        "$low–$high" "none" "reported"
done
