#!/usr/bin/env bash
# Installs what Kalvinty needs on Debian 12. Safe to run again.
#
#     setup-debian.sh run    what building and running the Linux programs need
#     setup-debian.sh        that, and everything the tests need (the Windows build and
#                            Wine, the sanitizers and the fuzzer, the packaging checks)
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# Building and running: the compiler and build tools, libmd (the calendar's SHA-1), Qt 6
# with its SVG module and its translations, Qt's platform headers and the Wayland client
# library (the Qt backend's maximise on Wayland), the fonts the dialog is measured in,
# help2man for the manual page, and file, which CPack's Debian package asks.
run_packages=(
    build-essential cmake ninja-build pkg-config zlib1g-dev libmd-dev help2man file
    qt6-base-dev qt6-base-private-dev libwayland-dev qt6-qpa-plugins qt6-svg-dev
    qt6-translations-l10n libgl-dev fonts-dejavu-core
)
# Testing: GoogleTest and Google Benchmark; the Windows cross build and Wine with an X
# server; the desktops the real program is tried on (weston with Qt's Wayland plugin,
# openbox), the tools that drive them and read their screen, and the accessibility bus with
# the AT-SPI bindings that a screen reader uses; readers of PDF, PostScript, iCalendar,
# icons, XML and packages, lintian and man for the package checks; NSIS; clang for the
# fuzzers; strace, which kills saves at chosen calls.
test_packages=(
    libgtest-dev googletest libbenchmark-dev strace
    poppler-utils ghostscript python3-icalendar
    g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 wine64 fonts-wine
    xvfb xauth icoutils libxml2-utils weston qt6-wayland openbox imagemagick x11-utils
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    desktop-file-utils appstream dpkg-dev libglib2.0-bin xdotool nsis zip unzip p7zip-full
    lintian man-db
    clang-14 libclang-rt-14-dev
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# Wine's 32-bit half comes from the i386 architecture.
if [[ " ${missing[*]} " == *:i386\ * ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
