#!/usr/bin/env bash
# The Debian package: built by CPack from this build, with the expected metadata and
# files, without a lintian error or warning, valid desktop data once unpacked, installable
# by apt (simulated: the machine is left as it was), and the unpacked programs run: the
# dialog shows and quits, from its path and from its desktop entry, and the exporter draws.
#
#     deb_test.sh BUILD_DIR WORK_DIR TREE_LIST DEBIAN_LIST VERSION
# The package holds the install tree of TREE_LIST and the files of DEBIAN_LIST, which only
# it installs.
set -euo pipefail
build="$1" work="$2" tree="$3" debian="$4" version="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"

rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
arch="$(dpkg --print-architecture)"
deb="$work/out/kalvinty_${version}-1_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/out")"

field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = kalvinty ] || fail "package name $(field Package)"
[ "$(field Version)" = "${version}-1" ] || fail "version $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
dpkg-deb --info "$deb" >"$work/info.txt"
depends="$(field Depends)"
echo "Depends: $depends"
# Versioned entries for the libraries the programs link show that the list was computed
# from the binaries, not written by hand.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    depends_on_version "$depends" "$package" ||
        fail "Depends lacks a versioned $package: $depends"
done
# The font the chart is measured in, and the Qt release whose platform interface the
# program calls (qt6-base-abi, which libqt6core6 provides at its own version).
depends_on "$depends" fonts-dejavu-core || fail "Depends lacks fonts-dejavu-core: $depends"
qt_version="$(dpkg-query -W -f='${Version}' libqt6core6 | sed 's/[+-].*//')"
grep -qF "qt6-base-abi (= $qt_version)" <<<"$depends" ||
    fail "Depends lacks qt6-base-abi (= $qt_version): $depends"

# Files: the install tree under /usr, root-owned, programs executable, data read-only.
dpkg-deb --contents "$deb" >"$work/contents.txt"
diff -u <(sort "$tree" "$debian" | sed 's|^|./usr/|') \
    <(awk '$1 !~ /^d/ { print $6 }' "$work/contents.txt" | sort) ||
    fail "the package holds other files than the install tree"
awk '$1 !~ /^d/ && $2 != "root/root" { print; bad = 1 } END { exit bad }' \
    "$work/contents.txt" || fail "files not owned by root"
awk '$1 !~ /^d/ && !(($6 ~ /\/bin\// && $1 == "-rwxr-xr-x") ||
                     ($6 !~ /\/bin\// && $1 == "-rw-r--r--")) { print; bad = 1 }
     END { exit bad }' "$work/contents.txt" || fail "files with unexpected modes"

[ "$(field Maintainer)" = "$(sed -n 's/^ -- \(.*>\)  .*/\1/p;T;q' "$here/../changelog")" ] ||
    fail "the maintainer is not the changelog's: $(field Maintainer)"
# No address the project does not have: the maintainer's is under .invalid, and the package
# names no home page.
[[ "$(field Maintainer)" == *'.invalid>' ]] || fail "the maintainer's address: $(field Maintainer)"
! grep -qi '^ *Homepage:' "$work/info.txt" || fail "the package names a home page"
[ "$(field Recommends)" = "qt6-translations-l10n, qt6-wayland" ] ||
    fail "the package does not recommend Qt's translations and Wayland plugin: $(field Recommends)"

# Debian's own checks of a package: nothing it calls an error or a warning, but for the
# overrides the package carries, each with its reason. (The log shows the informational
# tags as well, for whoever reads it.)
lintian --tag-display-limit 0 --display-info --fail-on error,warning "$deb" \
    >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
cat "$work/lintian.log"

root="$work/root"
dpkg-deb -x "$deb" "$root"
# The copyright file carries the licence of LICENSE.
grep -q '^License: Expat$' "$root/usr/share/doc/kalvinty/copyright" ||
    fail "the copyright file names no licence"
grep -qF "$(sed -n 's/^Permission/Permission/p' "$here/../../LICENSE")" \
    "$root/usr/share/doc/kalvinty/copyright" || fail "the copyright file lacks the licence's terms"
# The manual pages render without a warning, with the usual sections.
check_manual_pages "$root" "$work"
check_no_invented_address "$root"
check_desktop_files "$root"
for program in "$root"/usr/bin/*; do
    if readelf -S "$program" | grep -q '\.debug_info'; then
        fail "$program is not stripped"
    fi
done

# apt resolves the dependencies from the machine's package lists and installed packages.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get cannot install the package: $(cat "$work/apt.log")"
# A machine that has this very package installed already is content as it is.
grep -Eq '^Inst kalvinty |^kalvinty is already the newest version' "$work/apt.log" ||
    fail "apt-get would not install it: $(cat "$work/apt.log")"

# The exporter links nothing of Qt: a run without a picture loads none of it, and the
# pictures' module, which needs Qt Gui and Svg but not the widgets, is loaded for a picture
# (exporter/bench/bench.sh).
if readelf -d "$root/usr/bin/kalvinty-chart" | grep -q 'NEEDED.*libQt6'; then
    fail "kalvinty-chart needs a Qt library"
fi
module="$root/usr/lib/kalvinty/modules/kalvinty-chart-pictures.so"
if readelf -d "$module" | grep -q 'NEEDED.*libQt6Widgets'; then
    fail "the pictures' module needs libQt6Widgets"
fi

# The exporter, where the package has it, draws without a display in each picture format.
if [ -e "$root/usr/bin/kalvinty-chart" ]; then
    mkdir -m 700 "$work/runtime"
    for format in png svg pdf; do
        env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
            "$root/usr/bin/kalvinty-chart" --birth 1.1.1990 --date 1.1.2024 \
            -o "$work/chart.$format" 2>"$work/chart.err" ||
            fail "kalvinty-chart -o chart.$format failed: $(cat "$work/chart.err")"
        [ ! -s "$work/chart.err" ] ||
            fail "kalvinty-chart wrote to stderr: $(cat "$work/chart.err")"
    done
    png_size "$work/chart.png" >/dev/null
    grep -q '<svg' "$work/chart.svg" || fail "chart.svg is no SVG picture"
    [ "$(head -c 5 "$work/chart.pdf")" = %PDF- ] || fail "chart.pdf is no PDF document"
fi

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$here/smoke_run.sh" "$root" "$work/smoke" "$depends"
echo "Debian package: OK"
