#!/usr/bin/env bash
# The installer as a user goes through it in a new Wine prefix, with the keyboard, each
# page read off its window: the welcome page, the licence (Kalvinty's MIT licence) under
# Kalvinty's own branding, the choice between all users and the current user (all users
# chosen, as an administrator finds it), the folder in Program Files, and the last page,
# whose "Uruchom Kalvinty" box is ticked and starts the program in the user's folder. Each
# page is also kept as a picture in the work folder, to be looked at.
#
#     nsis_interactive_run.sh INSTALLER WORK_DIR PROGRAM VERSION WINDOW_TEXTS
set -euo pipefail
installer="$1" work="$2" program="$3" version="$4" texts_tool="$5"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/common.sh"
source "$here/nsis_common.sh"

rm -rf "$work"
mkdir -p "$work"
new_prefix "$work"
title='Instalator Kalvinty'

# page_shows NAME LINE...: waits up to 30 s until the installer's window holds every line
# (a control's "CLASS|TEXT[|STATE]", see window_texts.cpp), then keeps its picture as
# NAME.png. Fails with what the window holds.
page_shows() {
    local name="$1" i line missing
    shift
    for ((i = 0; i < 60; i++)); do
        wine "$texts_tool" "$title" 2>/dev/null | tr -d '\r' >"$work/$name.txt" || true
        missing=""
        for line in "$@"; do
            grep -qxF -- "$line" "$work/$name.txt" || missing="$line"
        done
        if [ -z "$missing" ]; then
            import -window root "$work/$name.png"
            return
        fi
        sleep 0.5
    done
    fail "the page '$name' does not show '$missing'; it holds:
$(cat "$work/$name.txt")"
}

# next: the page's default button, as Enter presses it.
next() {
    timeout 10 xdotool windowfocus --sync "$window"
    xdotool key Return
}

wine "$installer" &
installer_process=$!
window="$(wait_window "^${title}\$")"
branding="Static|Kalvinty $version"
page_shows welcome 'Static|Witamy w kreatorze instalacji Kalvinty'
next
page_shows license "$branding" 'Static|Umowa licencyjna' 'Button|&Zgadzam się'
grep -q '^RichEdit20W|MIT License *Copyright (c) [0-9]* Kalvinty developers *Permission is hereby granted' "$work/license.txt" ||
    fail "the licence page does not show Kalvinty's MIT licence: $(cat "$work/license.txt")"
next
page_shows mode "$branding" 'Static|Wybierz użytkowników' \
    'Button|Zainstaluj dla wszystkich użytkowników tego komputera|checked' \
    'Button|Zainstaluj tylko dla mnie|unchecked'
next
page_shows folder "$branding" 'Edit|C:\Program Files\Kalvinty'
next
page_shows finish 'Static|Kończenie pracy kreatora instalacji Kalvinty' \
    'Button|Uruchom Kalvinty|checked'
check_installed 'C:\Program Files\Kalvinty' "$all_users_entry" "$all_users_key" \
    "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalvinty" "$program"
next

# The box started the program as the shortcut does, in the user's folder.
window="$(wait_window "^${caption}\$")"
import -window root "$work/program.png"
timeout 10 xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 30 wineserver -w || fail "the installer or the program still runs 30 s after Escape"
wait "$installer_process" || fail "the installer ended with status $?"
saved="$(find "$drive_c" -name kalvint.txt)"
[ "$saved" = "$profile/kalvint.txt" ] ||
    fail "the program started from the last page saved its birth data in '${saved#"$drive_c"}'"
echo "interactive installer run: OK"
