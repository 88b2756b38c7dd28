#!/usr/bin/env bash
# cmake --install into a scratch root: exactly the expected files, a valid desktop entry and
# AppStream metadata, and the theme's icons at their sizes.
#
#     install_tree_test.sh BUILD_DIR WORK_DIR TREE_LIST
set -euo pipefail
build="$1" work="$2" tree="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/root/usr" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"

check_tree "$work/root/usr" "$tree"
check_desktop_files "$work/root"
echo "install tree: OK"
