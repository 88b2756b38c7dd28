#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for a bounded time:
#
#     scripts/fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]
#
# Defaults: 60 s each, build/fuzz. Each target starts from its seed corpus in
# fuzz/corpus/<target>/ (kept in the repository) and a working corpus of its own in
# BUILD_DIR/corpus/<target>/ (generated, kept between runs, never committed). A finding is
# saved as BUILD_DIR/findings/<target>-crash-... and fails the script. The last line per
# target gives its executions, time and findings.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$top/build/fuzz}"

cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

status=0
for target in birth_data_fuzzer field_integer_fuzzer; do
    name="${target%_fuzzer}"
    corpus="$build/corpus/$name"
    findings="$build/findings"
    log="$build/$target.log"
    stamp="$build/$target.started"
    mkdir -p "$corpus" "$findings"
    touch "$stamp"
    started=$SECONDS
    result=0
    "$build/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$top/fuzz/corpus/$name" \
        >"$log" 2>&1 || result=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    found="$(find "$findings" -name "$target-*" -newer "$stamp" | wc -l)"
    if [ "$result" -ne 0 ]; then
        status=1
        tail -n 40 "$log" >&2
    fi
    echo "$target: ${executions:-?} executions in $((SECONDS - started)) s, $found findings"
done
exit $status
