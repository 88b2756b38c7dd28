#!/usr/bin/env bash
# The notices that travel with kalvinty.exe name every library linked into it: the linker's
# map of the program lists each archive it took members from and each object file it
# loaded, and every one from outside the build must belong to a library whose section the
# notices hold. A library that is new to the program fails here until its notice is added
# (packaging/windows/third-party-notices.txt) and it is named below.
#
#     notices_test.sh LINK_MAP NOTICES BUILD_DIR
set -euo pipefail
map="$1" notices="$2" build="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ -s "$map" ] || fail "no link map $map"

# section FILE: the heading of the notice that covers a file of the toolchain's.
section() {
    case "$1" in
    libstdc++.a | libgcc.a | libgcc_eh.a | crtbegin.o | crtend.o) echo "GCC runtime libraries" ;;
    libpthread.a | libwinpthread.a) echo "MinGW-w64 winpthreads" ;;
    # The start-up code, the C runtime's extensions and the import libraries of the
    # system's DLLs.
    crt2.o | crt2u.o | libmingw32.a | libmingwex.a | libmoldname.a | libmsvcrt.a | \
        libkernel32.a | libuser32.a | libgdi32.a | libcomdlg32.a | libcomctl32.a | \
        libadvapi32.a | libshell32.a | libole32.a | liboleaut32.a | libuuid.a | libwinspool.a)
        echo "MinGW-w64 runtime"
        ;;
    *) return 1 ;;
    esac
}

# The archives whose members were linked, and the object files loaded, outside the build.
linked="$(
    {
        sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" |
            sed -n 's|^\(/[^(]*\.a\)(.*|\1|p'
        sed -n 's|^LOAD \(/.*\.o\)$|\1|p' "$map"
    } | grep -v "^$build/" | sort -u
)"
[ -n "$linked" ] || fail "$map names no library of the toolchain: is it a link map?"

while read -r path; do
    name="$(basename "$path")"
    heading="$(section "$name")" ||
        fail "kalvinty.exe links $path, which no notice covers: add its notice and name it here"
    grep -qx -- "$heading" "$notices" || fail "$notices has no section '$heading' for $name"
    echo "$name: $heading"
done <<<"$linked"
echo "notices: OK"
