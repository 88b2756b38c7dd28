# Checks shared by the packaging tests; sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check_tree PREFIX LIST: PREFIX holds exactly the files LIST names, relative to it.
check_tree() {
    local actual
    actual="$(cd "$1" && find . ! -type d | sed 's|^\./||' | sort)"
    diff -u <(sort "$2") <(echo "$actual") || fail "the files under $1 are not the expected ones"
}

# png_size FILE: "WIDTH HEIGHT" from the image header, after checking the signature.
png_size() {
    local signature
    signature="$(od -An -tx1 -N8 "$1" | tr -d ' \n')"
    [ "$signature" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file"
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4,
                     (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# check_desktop_files ROOT: the desktop entry, the AppStream metadata and the icons of the
# tree installed under ROOT/usr are valid and belong together.
check_desktop_files() {
    local root="$1" prefix="$1/usr" out size
    local desktop="$prefix/share/applications/org.kalvinty.Kalvinty.desktop"
    local metainfo="$prefix/share/metainfo/org.kalvinty.Kalvinty.metainfo.xml"

    out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate reports: $out"
    grep -qx 'Name=Kalvinty' "$desktop" || fail "the desktop entry's name is not Kalvinty"
    grep -qx 'Icon=kalvinty' "$desktop" || fail "the desktop entry's icon is not kalvinty"
    grep -q '^Categories=\(.*;\)\?Utility;' "$desktop" || fail "the entry is not in Utility"
    # Docks match a window to its entry by the window's class, which Qt takes from the name
    # the program runs under; the smoke run checks the running window's.
    grep -qx 'StartupWMClass=kalvinty' "$desktop" || fail "the entry names no window class"
    grep -q '^Comment=[A-Za-z]' "$desktop" && grep -q '^Comment\[pl\]=' "$desktop" ||
        fail "the entry lacks an English comment and a Polish one"

    # Pedantic notes are allowed: the one reported is the capital in the component id,
    # which is how the reverse-DNS name is spelt.
    out="$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)" ||
        fail "appstreamcli validate: $out"
    if grep -E '^[[:space:]]*[EWI]:' <<<"$out"; then
        fail "appstreamcli validate reports errors, warnings or infos"
    fi
    # Both programs are in the metadata, and each program it lists is installed.
    [ "$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | sort | tr '\n' ' ')" = \
        "kalvinty kalvinty-chart " ] || fail "the metadata does not provide both programs"
    for binary in kalvinty kalvinty-chart; do
        [ -x "$prefix/bin/$binary" ] || fail "the metadata provides $binary, which is not installed"
    done
    # The tree as a whole: the metadata finds its desktop entry and its icons.
    out="$(appstreamcli validate-tree --no-net --pedantic --no-color "$root" 2>&1)" ||
        fail "appstreamcli validate-tree: $out"
    if grep -E '^[[:space:]]*[EWI]:' <<<"$out"; then
        fail "appstreamcli validate-tree reports errors, warnings or infos"
    fi

    for size in 16 32 48 64 128 256; do
        [ "$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/kalvinty.png")" = \
            "$size $size" ] || fail "the ${size}x${size} icon has another size"
    done
    file --brief "$prefix/share/icons/hicolor/scalable/apps/kalvinty.svg" | grep -q 'SVG' ||
        fail "the scalable icon is no SVG picture"
}

# check_manual_pages ROOT WORK: the manual pages of the tree installed under ROOT/usr render
# without a warning, each with the usual sections in their order, and the exporter's names
# every option of its --help and not the help's own pointer to the page. The pages as text
# are left in WORK (kalvinty.txt, kalvinty-chart.txt).
check_manual_pages() {
    local root="$1" work="$2" page out option sections
    local usual="NAME SYNOPSIS DESCRIPTION OPTIONS EXIT_STATUS ENVIRONMENT FILES EXAMPLES SEE_ALSO"
    for page in kalvinty kalvinty-chart; do
        out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
            "$root/usr/share/man/man1/$page.1.gz" 2>&1 >"$work/$page.txt")" ||
            fail "man $page: $out"
        [ -z "$out" ] || fail "man $page warns: $out"
        # The headings of the sections stand alone at the start of a line, in capitals.
        sections="$(grep -E '^[A-Z][A-Z ]+$' "$work/$page.txt" | tr ' ' _ | tr '\n' ' ')"
        [ "$sections" = "$usual " ] || fail "man $page has the sections $sections"
    done
    grep -q 'kalvint\.txt' "$work/kalvinty.txt" || fail "man kalvinty does not say where the data goes"
    for option in $("$root/usr/bin/kalvinty-chart" --help | sed -En 's/^  (-[a-z], )?(--[a-z0-9-]+).*/\2/p'); do
        grep -q -- "$option" "$work/kalvinty-chart.txt" || fail "man kalvinty-chart lacks $option"
    done
    ! grep -q 'man kalvinty-chart' "$work/kalvinty-chart.txt" ||
        fail "man kalvinty-chart points to itself"
}

# check_no_invented_address ROOT: nothing installed under ROOT names an address of the
# project's own, which it does not have.
check_no_invented_address() {
    ! grep -rIl 'kalvinty\.org\|https\?://[a-z.]*kalvinty' "$1" ||
        fail "the files above name an address the project does not have"
}

# depends_on DEPENDS PACKAGE: a Depends field names PACKAGE, alone or as an alternative.
depends_on() {
    tr ',|' '\n\n' <<<"$1" | awk -v p="$2" '$1 == p { found = 1 } END { exit !found }'
}

# depends_on_version DEPENDS PACKAGE: a Depends field names PACKAGE with a version.
depends_on_version() {
    tr ',' '\n' <<<"$1" | awk -v p="$2" '$1 == p && $2 ~ /^\(/ { found = 1 } END { exit !found }'
}
