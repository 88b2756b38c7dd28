#!/usr/bin/env bash
# The Windows downloads, made by CPack from the cross build: the zip holds the program as
# built, the Polish read-me, the licence and the notices of the libraries linked into the
# program in one folder; the installer, where makensis made one, holds the same files, and
# carries the program's icon and a version block of its own. The installer's runs under
# Wine are tests of their own (nsis_silent_run.sh, nsis_interactive_run.sh), which use the
# packages this one leaves in WORK_DIR/out.
#
#     windows_test.sh BUILD_DIR WORK_DIR GENERATORS PROGRAM VERSION WINDRES
# GENERATORS is CPack's list with commas, e.g. ZIP,NSIS.
set -euo pipefail
build="$1" work="$2" generators="$3" program="$4" version="$5" windres="$6"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

rm -rf "$work"
mkdir -p "$work"
cpack -G "${generators//,/;}" --config "$build/CPackConfig.cmake" -B "$work/out" \
    >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
name="kalvinty-${version}-win32"

# check_crlf FILE: every line ends in CR LF, as Notepad before Windows 10 needs.
check_crlf() {
    [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] ||
        fail "$1 has lines without a carriage return"
}

# check_readme FILE: UTF-8 with a byte-order mark and CRLF line ends, so that Notepad shows
# it as written, and it says where the birth data goes.
check_readme() {
    [ "$(od -An -tx1 -N3 "$1" | tr -d ' ')" = efbbbf ] || fail "$1 has no UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$1" >/dev/null || fail "$1 is not UTF-8"
    check_crlf "$1"
    grep -q "Kalvinty ${version} dla Windows" "$1" || fail "$1 does not name the version"
    grep -q 'kalvint\.txt' "$1" || fail "$1 does not say where the birth data goes"
    grep -q 'Datę i godzinę urodzenia' "$1" || fail "$1 lost its Polish letters"
}

# check_licences DIR: the licence is Kalvinty's MIT licence, and the notices are the
# committed ones, both in CRLF lines.
check_licences() {
    check_crlf "$1/LICENSE.txt"
    check_crlf "$1/THIRD-PARTY-NOTICES.txt"
    cmp <(tr -d '\r' <"$1/LICENSE.txt") "$top/LICENSE" || fail "$1/LICENSE.txt is not LICENSE"
    head -n 1 "$1/LICENSE.txt" | grep -qx $'MIT License\r' || fail "$1/LICENSE.txt is no MIT licence"
    cmp <(tr -d '\r' <"$1/THIRD-PARTY-NOTICES.txt") "$top/packaging/windows/third-party-notices.txt" ||
        fail "$1/THIRD-PARTY-NOTICES.txt is not the committed notices"
}

# The zip: one folder with the program, the read-me, the licence and the notices.
zip="$work/out/$name.zip"
[ -f "$zip" ] || fail "no $zip; cpack made: $(ls "$work/out")"
diff -u <(printf '%s\n' "$name/LICENSE.txt" "$name/THIRD-PARTY-NOTICES.txt" "$name/czytaj.txt" \
    "$name/kalvinty.exe") <(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort) ||
    fail "the zip holds other files"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
cmp "$work/zip/$name/kalvinty.exe" "$program" || fail "the zip's kalvinty.exe is not the one built"
check_readme "$work/zip/$name/czytaj.txt"
check_licences "$work/zip/$name"
echo "zip: OK"

if [[ ",$generators," != *,NSIS,* ]]; then
    echo "no installer: makensis was not found when the build was configured"
    exit 0
fi
installer="$work/out/$name.exe"
[ -f "$installer" ] || fail "no $installer; cpack made: $(ls "$work/out")"
# 7-Zip unpacks the installer's files: the zip's, and the uninstaller.
mkdir "$work/nsis"
7z x -y -o"$work/nsis" "$installer" >"$work/7z.log" || fail "7z: $(cat "$work/7z.log")"
diff -u <(printf '%s\n' LICENSE.txt THIRD-PARTY-NOTICES.txt Uninstall.exe czytaj.txt \
    kalvinty.exe) <(find "$work/nsis" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort) ||
    fail "the installer holds other files"
for file in kalvinty.exe czytaj.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    cmp "$work/nsis/$file" "$work/zip/$name/$file" || fail "the installer's $file differs"
done

# The installer's own version block: Kalvinty's name, version and vendor.
"$windres" -i "$installer" -O rc >"$work/installer.rc" 2>"$work/windres.log" ||
    fail "windres cannot read the installer: $(cat "$work/windres.log")"
numeric="${version//./, }"
for line in "FILEVERSION $numeric" "PRODUCTVERSION $numeric" \
    'VALUE "ProductName", "Kalvinty"' "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"FileVersion\", \"$version\"" 'VALUE "FileDescription", "Instalator Kalvinty"' \
    'VALUE "CompanyName", "Kalvinty developers"' \
    "VALUE \"LegalCopyright\", \"$(grep -m 1 '^Copyright ' "$top/LICENSE")\""; do
    grep -qF -- "$line" "$work/installer.rc" ||
        fail "the installer's version block lacks $line: $(sed -n '/VERSIONINFO/,/^END/p' "$work/installer.rc")"
done

# icons FILE: the checksums of the images of a file's icons, sorted.
icons() {
    local names name
    names="$(wrestool -l --type=3 "$1" | sed -n 's/.*--name=\([0-9]*\) .*/\1/p')"
    for name in $names; do
        wrestool -x --raw --type=3 --name="$name" "$1" | md5sum | cut -d ' ' -f 1
    done | sort
}
[ -n "$(icons "$installer")" ] || fail "the installer has no icon"
[ "$(icons "$installer")" = "$(icons "$program")" ] ||
    fail "the installer's icon is not the program's"
echo "installer: OK"
