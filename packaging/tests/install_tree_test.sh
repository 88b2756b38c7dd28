#!/usr/bin/env bash
# cmake --install into a scratch root: exactly the expected files (none of the Debian
# package's own), a valid desktop entry and AppStream metadata, the theme's icons at their
# sizes, manual pages with the usual sections, no address the project does not have; and
# the uninstall that the README gives, by the install's manifest, leaves no file behind.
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
check_manual_pages "$work/root" "$work"
check_no_invented_address "$work/root"

# Uninstalling: cmake --install lists what it put in place in install_manifest.txt.
manifest="$build/install_manifest.txt"
diff -u <(sort "$tree") <(sed "s|^$work/root/usr/||" "$manifest" | sort) ||
    fail "the manifest lists other files than the tree"
xargs -d '\n' rm -f -- <"$manifest"
[ -z "$(find "$work/root" ! -type d)" ] || fail "files are left: $(find "$work/root" ! -type d)"
echo "install tree: OK"
