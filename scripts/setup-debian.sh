#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12. Safe to run again.
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev googletest libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgl-dev fonts-dejavu-core zlib1g-dev
    poppler-utils ghostscript
    g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 wine64 fonts-wine
    xvfb xauth icoutils
    desktop-file-utils appstream dpkg-dev file libglib2.0-bin xdotool nsis zip unzip p7zip-full
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
