#!/usr/bin/env bash
# Figures of the Windows program (not a test), as one table of the kind scripts/bench.sh
# prints: its start-up under Wine against an empty dialog program built with the same
# toolchain, build type, link flags and application manifest (bench/win32/startup.sh,
# interleaved rounds), and the size of kalvinty.exe against its goal; before the table, the
# DLLs and functions it imports. Each part's own report goes to stderr, the table to stdout.
#
#     scripts/bench-win32.sh [ROUNDS]       (default 30, at least 15)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
# shellcheck source=bench/lib.sh
source bench/lib.sh
rounds="${1:-30}"

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target kalvinty >/dev/null
bench=build/win32/bench
cmake -S bench/win32 -B "$bench" -G Ninja --toolchain "$top/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$bench" >/dev/null

program=build/win32/ui/kalvinty.exe
empty="$bench/empty_dialog.exe"
template="$bench/template_dialog.exe"

BENCH_TABLE=$(mktemp)
export BENCH_TABLE
trap 'rm -f "$BENCH_TABLE"' EXIT
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

# Prints "DLL count name name ..." for each DLL the program imports.
imports() {
    i686-w64-mingw32-objdump -p "$1" | awk '
        /DLL Name:/ { dll = $3; next }
        dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { names[dll] = names[dll] " " $NF; n[dll]++ }
        END { for (d in n) print d, n[d] names[d] }' | sort
}

{
    echo "== size =="
    for exe in "$program" "$empty"; do
        printf '%-38s %8d bytes (%d KiB)\n' "$exe" "$(stat -c %s "$exe")" \
            $((($(stat -c %s "$exe") + 1023) / 1024))
    done
    echo "== imports of $program =="
    imports "$program" |
        awk '{ printf "  %-14s %3d:", $1, $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }' |
        fold -s -w 100
    echo "== imports of $empty =="
    imports "$empty" | awk '{ printf "  %-14s %3d functions\n", $1, $2 }'
    scripts/wine-env.sh build/win32 bench/win32/startup.sh "$bench/start_probe.exe" \
        "Z:$top/$program" "Z:$top/$empty" "Z:$top/$template" "$rounds"
} >&2

# The goal: the static C++ runtime's locales, iostreams and filesystem stay out.
size=$(stat -c %s "$program")
kib=$(awk -v s="$size" 'BEGIN { printf "%.0f KiB", s / 1024 }')
bench_row "kalvinty.exe's size" "$kib" "$kib" "" "≤ 400 KiB" \
    "$(bench_verdict 400 "$(awk -v s="$size" 'BEGIN { print s / 1024 }')")" >/dev/null
# The goal: a program that runs on a bare system, with no runtime DLL of the compiler's.
dlls=$(imports "$program" | awk '{ printf "%s%s", sep, $1; sep = ", " }')
foreign=$(imports "$program" | awk '{ print toupper($1) }' |
    grep -cvxE 'KERNEL32\.DLL|USER32\.DLL|GDI32\.DLL|COMDLG32\.DLL|COMCTL32\.DLL|ADVAPI32\.DLL|SHELL32\.DLL|MSVCRT\.DLL' ||
    true)
bench_row "kalvinty.exe's imports" "$dlls" "" "" "system DLLs only" \
    "$([ "$foreign" = 0 ] && echo met || echo MISSED)" >/dev/null

echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')),"
echo "load average $load_before before and $(cut -d ' ' -f 1-3 /proc/loadavg) after, under"
echo "$(wine --version 2>/dev/null || echo Wine) with Xvfb."
echo
bench_header
cat "$BENCH_TABLE"
