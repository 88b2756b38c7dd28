#!/usr/bin/env bash
# The Windows downloads, made by CPack from the cross build: the zip holds the program as
# built and the Polish read-me in one folder; the installer, where makensis made one, holds
# the same two files and puts a Start-menu shortcut in place that starts the program in the
# user's folder.
#
#     windows_test.sh BUILD_DIR WORK_DIR GENERATORS PROGRAM VERSION
# GENERATORS is CPack's list with commas, e.g. ZIP,NSIS.
set -euo pipefail
build="$1" work="$2" generators="$3" program="$4" version="$5"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rm -rf "$work"
mkdir -p "$work"
cpack -G "${generators//,/;}" --config "$build/CPackConfig.cmake" -B "$work/out" \
    >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
name="kalvinty-${version}-win32"

# check_readme FILE: UTF-8 with a byte-order mark and CRLF line ends, so that Notepad shows
# it as written, and it says where the birth data goes.
check_readme() {
    [ "$(od -An -tx1 -N3 "$1" | tr -d ' ')" = efbbbf ] || fail "$1 has no UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$1" >/dev/null || fail "$1 is not UTF-8"
    [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] ||
        fail "$1 has lines without a carriage return"
    grep -q "Kalvinty ${version} dla Windows" "$1" || fail "$1 does not name the version"
    grep -q 'kalvint\.txt' "$1" || fail "$1 does not say where the birth data goes"
    grep -q 'Datę i godzinę urodzenia' "$1" || fail "$1 lost its Polish letters"
}

# The zip: one folder with the program and the read-me.
zip="$work/out/$name.zip"
[ -f "$zip" ] || fail "no $zip; cpack made: $(ls "$work/out")"
diff -u <(printf '%s\n' "$name/czytaj.txt" "$name/kalvinty.exe") \
    <(unzip -Z1 "$zip" | grep -v '/$' | sort) || fail "the zip holds other files"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
cmp "$work/zip/$name/kalvinty.exe" "$program" || fail "the zip's kalvinty.exe is not the one built"
check_readme "$work/zip/$name/czytaj.txt"
echo "zip: OK"

if [[ ",$generators," != *,NSIS,* ]]; then
    echo "no installer: makensis was not found when the build was configured"
    exit 0
fi
installer="$work/out/$name.exe"
[ -f "$installer" ] || fail "no $installer; cpack made: $(ls "$work/out")"
# 7-Zip unpacks the installer's files.
mkdir "$work/nsis"
7z x -y -o"$work/nsis" "$installer" >"$work/7z.log" || fail "7z: $(cat "$work/7z.log")"
cmp "$work/nsis/kalvinty.exe" "$program" || fail "the installer's kalvinty.exe is not the one built"
cmp "$work/nsis/czytaj.txt" "$work/zip/$name/czytaj.txt" || fail "the installer's read-me differs"

# Then it runs, silently, in a Wine prefix of its own, so that the shortcut can be tried
# and nothing is left in the prefix the other tests use.
xvfb-run -a -s "-screen 0 1024x768x24" bash "$(dirname "${BASH_SOURCE[0]}")/nsis_run.sh" \
    "$installer" "$work/wine" "$program"
echo "installer: OK"
