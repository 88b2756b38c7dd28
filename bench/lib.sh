# shellcheck shell=bash
# The measuring and the statistics of the whole-program benchmarks, sourced by
# bench/startup.sh, exporter/bench/bench.sh and bench/win32/startup.sh.
#
# A benchmark defines one function case_NAME per program it runs, which runs it once and
# prints its figures, "MICROSECONDS KIBIBYTES" through bench_measure or the same and more
# from a probe of its own (and may define prepare_NAME, run untimed before each run), then
# calls
#     bench_rounds ROUNDS NAME...
# Every round runs each case once, in an order that turns by one place each round, so that
# a machine whose load drifts weighs on all of them alike and no case always follows the
# same one. Two rounds before the counted ones warm the caches. Each run's figures go to
# $bench_work/NAME, one line per round after the round's number (so a run's wall time is
# column 2 and its peak RSS column 3); bench_stat and bench_ratio read them.
# Nothing is pinned to a core: on a shared machine that would measure the neighbours.

bench_measure_tool=""  # set by bench_setup
bench_work=""

# bench_setup [BUILD_DIR]: makes the scratch folder, removed at exit, and with a Linux
# build's folder checks its measuring tool for bench_measure.
bench_setup() {
    if [ $# -gt 0 ]; then
        bench_measure_tool="$1/bench/kalvinty_bench_measure"
        bench_require "$bench_measure_tool"
    fi
    bench_work=$(mktemp -d)
    trap 'rm -rf "$bench_work"' EXIT
}

# bench_require FILE...: stops unless every file has been built.
bench_require() {
    local file
    for file in "$@"; do
        if [ ! -e "$file" ]; then
            echo "$0: $file is not built" >&2
            exit 1
        fi
    done
}

# bench_measure [--preload LIBRARY] PROGRAM ARGUMENT...: prints "MICROSECONDS KIBIBYTES".
bench_measure() {
    "$bench_measure_tool" "$@"
}

# bench_rounds ROUNDS NAME...: runs the cases, interleaved as described above; a figure
# takes at least 15 rounds.
bench_rounds() {
    local rounds=$1
    shift
    if ((rounds < 15)); then
        echo "$0: $rounds rounds are too few for a figure; take at least 15" >&2
        exit 2
    fi
    local names=("$@") count=$#
    local name
    for name in "${names[@]}"; do
        : >"$bench_work/$name"
    done
    local round i figures
    for ((round = -2; round < rounds; round++)); do
        for ((i = 0; i < count; i++)); do
            name=${names[(i + round + count * 2) % count]}
            if declare -F "prepare_$name" >/dev/null; then
                "prepare_$name"
            fi
            figures=$("case_$name")
            if ((round >= 0)); then
                echo "$round $figures" >>"$bench_work/$name"
            fi
        done
    done
}

# bench_stat NAME COLUMN: "MIN MEDIAN" of a column of the figures: the wall times (COLUMN 2,
# microseconds), the peak RSS (COLUMN 3, KiB) or a probe's further figures.
bench_stat() {
    sort -n -k "$2,$2" "$bench_work/$1" | awk -v c="$2" '
        { v[NR] = $c }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'
}

# bench_ratio A B COLUMN: "MIN MEDIAN LOW HIGH": the ratio of A's minimum to B's, of A's
# median to B's, and the middle half (first to third quartile) of the rounds' own ratios,
# which shows how much the pairs scatter.
bench_ratio() {
    local a_min a_median b_min b_median spread
    read -r a_min a_median < <(bench_stat "$1" "$3")
    read -r b_min b_median < <(bench_stat "$2" "$3")
    # Joined by round, a line holds the round's number, then A's figures, then B's.
    spread=$(join <(sort -k1,1 "$bench_work/$1") <(sort -k1,1 "$bench_work/$2") |
        awk -v c="$3" '{ print $c / $(c + (NF - 1) / 2) }' | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }')
    awk -v am="$a_min" -v ad="$a_median" -v bm="$b_min" -v bd="$b_median" -v s="$spread" \
        'BEGIN { printf "%.3f %.3f %s\n", am / bm, ad / bd, s }'
}

# bench_summary NAME:LABEL...: prints each case's minimum and median wall time in ms and
# minimum and median peak RSS in MiB, one line a case under a heading.
bench_summary() {
    printf '%-28s %10s %10s %14s %14s\n' "" "min ms" "median ms" "min RSS MiB" "median RSS MiB"
    local entry t_min t_median r_min r_median
    for entry in "$@"; do
        read -r t_min t_median < <(bench_stat "${entry%%:*}" 2)
        read -r r_min r_median < <(bench_stat "${entry%%:*}" 3)
        awk -v l="${entry#*:}" -v a="$t_min" -v b="$t_median" -v c="$r_min" -v d="$r_median" \
            'BEGIN { printf "%-28s %10.1f %10.1f %14.1f %14.1f\n", l, a / 1000, b / 1000, c / 1024, d / 1024 }'
    done
}

# bench_verdict GOAL MEDIAN [VALUE...]: "met" when the median and every other value (the
# minimum, the upper end of the pairs' middle half) are at most the goal; "MISSED" when the
# median is over it; "unsure" when only some other value is, since one run's median alone
# never meets a goal. A figure that does not scatter (a size) is given alone.
bench_verdict() {
    local goal=$1
    shift
    awk -v g="$goal" 'BEGIN {
        v = "met"
        for (i = 1; i < ARGC; i++) if (ARGV[i] + 0 > g + 0) v = "unsure"
        if (ARGV[1] + 0 > g + 0) v = "MISSED"
        print v }' "$@"
}

# bench_row FIGURE MEDIAN MIN SPREAD GOAL VERDICT: prints one row of the figures' table, and
# adds it to the file $BENCH_TABLE when scripts/bench.sh gathers them.
bench_row() {
    local row
    row=$(printf '| %s | %s | %s | %s | %s | %s |' "$@")
    echo "$row"
    if [ -n "${BENCH_TABLE:-}" ]; then
        echo "$row" >>"$BENCH_TABLE"
    fi
}

# bench_header: the head of the figures' table.
bench_header() {
    echo "| Figure | Median | Min | Middle half of the pairs | Goal | Verdict |"
    echo "|---|---|---|---|---|---|"
}
