#!/usr/bin/env bash
# Figures of the Windows program (not a test): the size of kalvinty.exe and the DLLs and
# functions it imports, and its start-up under Wine beside an empty dialog program built
# with the same toolchain, build type and link flags (bench/win32), and beside that program
# showing Kalvinty's dialog template, controls and all. Start-up is the median time from
# CreateProcess until the dialog is shown and idle, over RUNS runs taken in turns; the
# target is at most 1.3 times the empty dialog's.
#
#     scripts/bench-win32.sh [RUNS]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
runs="${1:-30}"

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target kalvinty >/dev/null
bench=build/win32/bench
cmake -S bench/win32 -B "$bench" -G Ninja --toolchain "$top/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$bench" >/dev/null

program=build/win32/ui/kalvinty.exe
empty="$bench/empty_dialog.exe"
template="$bench/template_dialog.exe"

# Prints "DLL count name name ..." for each DLL the program imports.
imports() {
    i686-w64-mingw32-objdump -p "$1" | awk '
        /DLL Name:/ { dll = $3; next }
        dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { names[dll] = names[dll] " " $NF; n[dll]++ }
        END { for (d in n) print d, n[d] names[d] }' | sort
}

echo "== size =="
for exe in "$program" "$empty"; do
    printf '%-38s %8d bytes (%d KiB)\n' "$exe" "$(stat -c %s "$exe")" \
        $(( ($(stat -c %s "$exe") + 1023) / 1024 ))
done
# The goal: the static C++ runtime's locales, iostreams and filesystem stay out.
goal=$(( 400 * 1024 ))
size="$(stat -c %s "$program")"
printf '%-38s %8d bytes of at most %d (400 KiB): %s\n' "kalvinty.exe against its goal" \
    "$size" "$goal" "$([ "$size" -le "$goal" ] && echo met || echo MISSED)"

echo "== imports of $program =="
imports "$program" | awk '{ printf "  %-14s %3d:", $1, $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }' | fold -s -w 100
echo "== imports of $empty =="
imports "$empty" | awk '{ printf "  %-14s %3d functions\n", $1, $2 }'

echo "== start-up under Wine, median of $runs runs =="
figures="$(scripts/wine-env.sh build/win32 wine "$bench/start_probe.exe" "$runs" \
    "Z:$top/$program" "Z:$top/$empty" "Z:$top/$template" 2>/dev/null | tr -d '\r')"
awk -v figures="$figures" 'BEGIN {
    split(figures, lines, "\n")
    split(lines[1], k, " ")
    split(lines[2], e, " ")
    split(lines[3], t, " ")
    printf "%-26s %12s %16s\n", "", "shown (ms)", "shown+ended (ms)"
    printf "%-26s %12.1f %16.1f\n", "kalvinty", k[2], k[3]
    printf "%-26s %12.1f %16.1f\n", "empty dialog", e[2], e[3]
    printf "%-26s %12.1f %16.1f\n", "empty program, template 102", t[2], t[3]
    printf "%-26s %12.2f %16.2f   (target: at most 1.30)\n", "kalvinty / empty", k[2] / e[2],
           k[3] / e[3]
    printf "%-26s %12.2f %16.2f\n", "template 102 / empty", t[2] / e[2], t[3] / e[3]
}'
