#!/usr/bin/env bash
# Figures of kalvinty-chart, each from interleaved runs (bench/lib.sh), minima, medians and
# the middle half of the pairs' own ratios:
#  - one chart (PNG, 620x266) against the Qt Gui floor: an offscreen Qt Gui program that
#    draws one text into an image of the same size and writes it with zlib;
#  - one JSON chart, the text table, a calendar of critical days and --version, each against
#    a program on the standard library alone that prints the same bytes;
#  - 10 000 PNG charts in one --batch with the default --jobs (one per processor) against
#    --jobs 1, on tmpfs (/dev/shm) unless BENCH_DIR names another folder;
#  - 1000 fresh JSON files in one --batch on a disk (the build folder's file system, ext4 as
#    a rule, or BENCH_DISK) against a floor that writes the same files and flushes once, and
#    the same batch overwriting its files against a fresh folder;
#  - the PNG encoder against zlib making a file of the same pixels (its default level 6,
#    and its fastest, 1), and the size of a screen chart's and a page's PNG file against
#    what a general encoder makes of them at zlib's default level.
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
qt_floor=$build/exporter/kalvinty_bench_qt_gui_floor
print_floor=$build/exporter/kalvinty_bench_print_floor
flush_floor=$build/exporter/kalvinty_bench_flush_floor
png_size=$build/exporter/kalvinty_bench_png_size
encoder=$build/bench/kalvinty_bench_png_encoder
bench_require "$chart" "$qt_floor" "$print_floor" "$flush_floor" "$png_size" "$encoder"
export QT_QPA_PLATFORM=offscreen

if [ -z "${BENCH_DIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    BENCH_DIR=/dev/shm
fi
out=$(mktemp -d -p "${BENCH_DIR:-$bench_work}")
disk=$(mktemp -d -p "${BENCH_DISK:-$build}")
trap 'rm -rf "$bench_work" "$out" "$disk"' EXIT
# The mounted file system's own type (stat -f tells ext4 apart from ext2 and ext3 by no name).
filesystem=$(df --output=fstype "$out" | tail -n 1)
disk_filesystem=$(df --output=fstype "$disk" | tail -n 1)
cores=$(nproc)

# COUNT requests in FORMAT; PREFIX is the folder of the outputs.
batch() {
    local count=$1 format=$2 prefix=$3
    for ((i = 0; i < count; i++)); do
        printf -- '--birth %d.%d.%d --hour %d --date 5.3.2001 --name "Chart %d" -o %s/c%d.%s\n' \
            $((i % 28 + 1)) $((i % 12 + 1)) $((1940 + i % 70)) $((i % 25)) "$i" "$prefix" "$i" \
            "$format"
    done
}
batch 10000 png "$out/png" >"$bench_work/png.txt"
batch 1000 json "$disk/fresh" >"$bench_work/fresh.txt"
batch 1000 json "$disk/over" >"$bench_work/over.txt"
mkdir "$disk/over"

# What the runs that print must print, for the floor to print the same.
one=(--birth 7.5.1975 --hour 14 --date 5.3.2001)
"$chart" "${one[@]}" --format json >"$bench_work/one.json"
"$chart" "${one[@]}" >"$bench_work/one.txt"
"$chart" "${one[@]}" --critical --format ics >"$bench_work/one.ics"
"$chart" --version >"$bench_work/version.txt"
# The pack of the 1000 JSON files for the flush floor: name, NUL, size, NUL, bytes.
mkdir "$disk/fresh"
"$chart" --batch "$bench_work/fresh.txt"
for file in "$disk"/fresh/*.json; do
    printf '%s\0%d\0' "${file##*/}" "$(stat -c %s "$file")"
    cat "$file"
done >"$bench_work/pack"

case_chart() { bench_measure "$chart" "${one[@]}" -o "$out/one.png"; }
case_qt_floor() { bench_measure "$qt_floor" "$out/floor.png" 620 266; }
case_json() { bench_measure "$chart" "${one[@]}" --format json; }
case_text() { bench_measure "$chart" "${one[@]}"; }
case_ics() { bench_measure "$chart" "${one[@]}" --critical --format ics; }
case_version() { bench_measure "$chart" --version; }
case_json_floor() { bench_measure "$print_floor" "$bench_work/one.json"; }
case_text_floor() { bench_measure "$print_floor" "$bench_work/one.txt"; }
case_ics_floor() { bench_measure "$print_floor" "$bench_work/one.ics"; }
case_version_floor() { bench_measure "$print_floor" "$bench_work/version.txt"; }
prepare_jobs() { rm -rf "$out/png" && mkdir "$out/png"; }
prepare_one_job() { prepare_jobs; }
case_jobs() { bench_measure "$chart" --batch "$bench_work/png.txt"; }
case_one_job() { bench_measure "$chart" --batch "$bench_work/png.txt" --jobs 1; }
prepare_fresh() { rm -rf "$disk/fresh" && mkdir "$disk/fresh"; }
prepare_floor() { rm -rf "$disk/floor" && mkdir "$disk/floor"; }
case_fresh() { bench_measure "$chart" --batch "$bench_work/fresh.txt"; }
case_floor() { bench_measure "$flush_floor" "$bench_work/pack" "$disk/floor"; }
case_over() { bench_measure "$chart" --batch "$bench_work/over.txt"; }

bench_rounds $((rounds * 2)) chart qt_floor
bench_rounds $((rounds * 2)) json json_floor text text_floor ics ics_floor version version_floor
bench_rounds "$rounds" fresh floor over
bench_rounds "$rounds" jobs one_job
files=$(find "$out/png" -name '*.png' | wc -l)
if [ "$files" != 10000 ]; then
    echo "$0: the PNG batch wrote $files files, not 10000" >&2
    exit 1
fi
if ! cmp -s "$disk/fresh/c7.json" "$disk/floor/c7.json"; then
    echo "$0: the flush floor wrote other bytes than the batch" >&2
    exit 1
fi

echo "== kalvinty-chart, interleaved rounds; batches of pictures on $filesystem ($out)," \
    "of files on the disk on $disk_filesystem ($disk), $cores processors"
printf '%-44s %10s %10s\n' "" "min ms" "median ms"
for name in chart qt_floor json json_floor text text_floor ics ics_floor version version_floor \
    fresh floor over jobs one_job; do
    read -r t_min t_median < <(bench_stat "$name" 2)
    case $name in
        chart) label="one chart (PNG)" ;;
        qt_floor) label="Qt Gui floor (one text, zlib)" ;;
        json) label="one chart (JSON)" ;;
        text) label="the text table" ;;
        ics) label="critical days (ics)" ;;
        version) label="--version" ;;
        *_floor) label="standard library floor printing the same" ;;
        fresh) label="1000 JSON, fresh folder" ;;
        floor) label="1000 files written, one flush" ;;
        over) label="1000 JSON, overwriting" ;;
        jobs) label="10000 PNG, $cores jobs" ;;
        one_job) label="10000 PNG, --jobs 1" ;;
    esac
    awk -v l="$label" -v a="$t_min" -v b="$t_median" \
        'BEGIN { printf "%-44s %10.1f %10.1f\n", l, a / 1000, b / 1000 }'
done
"$chart" "${one[@]}" --name Anna -o "$out/screen.png"
"$chart" "${one[@]}" --name Anna --layout page -o "$out/page.png"
read -r _ screen_bytes screen_reference screen_ratio < <("$png_size" "$out/screen.png" 2>/dev/null)
read -r _ page_bytes page_reference page_ratio < <("$png_size" "$out/page.png" 2>/dev/null)
echo "PNG files: screen chart $screen_bytes bytes against $screen_reference," \
    "page at 600 dpi $page_bytes against $page_reference at zlib's default level"
encoded=$("$encoder" "$out/screen.png" --benchmark_color=false 2>/dev/null |
    grep -E '^(size |ratio |BM_[A-Za-z0-9]+: min )')
echo "$encoded"

echo
bench_header
# ratio_row FIGURE A B GOAL: the row of A against B; a goal of "none" only reports.
ratio_row() {
    local min median low high
    read -r min median low high < <(bench_ratio "$2" "$3" 2)
    if [ "$4" = none ]; then
        bench_row "$1" "$median" "$min" "$low–$high" none reported
    else
        bench_row "$1" "$median" "$min" "$low–$high" "≤ $4" \
            "$(bench_verdict "$4" "$median" "$min" "$high")"
    fi
}
ratio_row "one chart (PNG), against the Qt Gui floor" chart qt_floor 1.1
ratio_row "one JSON chart, against the standard library printing the same" json json_floor 1.5
ratio_row "the text table, against the standard library printing the same" text text_floor 1.5
ratio_row "critical days as ics, against the standard library printing the same" ics ics_floor 1.5
ratio_row "--version, against the standard library printing the same" version version_floor 1.2
if ((cores >= 4)); then
    ratio_row "10000 PNG in one batch, $cores jobs against --jobs 1, on $filesystem" jobs one_job 0.35
else
    ratio_row "10000 PNG in one batch, $cores jobs against --jobs 1, on $filesystem" jobs one_job none
fi
if [ "$disk_filesystem" = ext4 ]; then
    ratio_row "1000 fresh JSON in one batch, against writing them and one flush, on ext4" \
        fresh floor 2
else
    ratio_row "1000 fresh JSON in one batch, against writing them and one flush, on $disk_filesystem" \
        fresh floor none
fi
ratio_row "1000 JSON overwriting, against a fresh folder, on $disk_filesystem" over fresh none
# encoder_row FIGURE A B: a pair of the encoder's Google benchmarks.
encoder_row() {
    local line min median low high
    line=$(grep "^ratio $2 / $3:" <<<"$encoded")
    read -r min median low high < <(echo "$line" |
        sed -E 's/.*: min ([0-9.]+) median ([0-9.]+), [0-9]+ pairs, middle half ([0-9.]+)-([0-9.]+)/\1 \2 \3 \4/')
    bench_row "$1" "$median" "$min" "$low–$high" none reported
}
size_ratio=$(sed -nE 's/^size .*against level 6: encoder ([0-9.]+), level 1 ([0-9.]+)$/\1 \2/p' <<<"$encoded")
encoder_row "PNG encoder's time, against zlib's level 6 (file ${size_ratio%% *}× its size)" \
    BM_Encoder BM_ZlibLevel6
encoder_row "zlib's level 1, against its level 6 (file ${size_ratio##* }× its size)" \
    BM_ZlibLevel1 BM_ZlibLevel6
bench_row "PNG file of the screen chart, against zlib's default level" "$screen_ratio" \
    "$screen_ratio" "" "≤ 1.1" "$(bench_verdict 1.1 "$screen_ratio")"
bench_row "PNG file of the page at 600 dpi, against zlib's default level" "$page_ratio" \
    "$page_ratio" "" "≤ 1.1" "$(bench_verdict 1.1 "$page_ratio")"
