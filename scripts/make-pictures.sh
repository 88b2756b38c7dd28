#!/usr/bin/env bash
# Remakes docs/images/dialog.png and docs/images/printout.png from the real program,
# offscreen: the dialog after "Licz kalvint" and the page printed by "Wydrukuj".
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build/default}"
cmake --build "$build" --target kalvinty_pictures
out="$top/docs/images"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tools/pictures/kalvinty_pictures" "$out/dialog.png" "$tmp/page.pdf"
pdftoppm -png -r 60 -singlefile "$tmp/page.pdf" "$out/printout"
echo "wrote $out/dialog.png and $out/printout.png"
