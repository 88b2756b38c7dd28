#!/usr/bin/env bash
# Under an X server (deb_test.sh runs it with xvfb-run): starts the unpacked program, waits
# for its main dialog, whose window class must be the one its desktop entry names, opens
# the print dialog from the keyboard, which must speak Polish, closes both with Escape as a
# user would, and checks that the program quit cleanly and saved the birth data in the
# folder it started in. Then the same through the desktop entry, as a launcher starts it,
# which must be the home folder.
#
#     smoke_run.sh ROOT WORK_DIR DEPENDS
set -euo pipefail
root="$1" work="$2" depends="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
caption='Kalvinty 1.0'

rm -rf "$work"
mkdir -p "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

started=""
stop_leftover() {
    if [ -n "$started" ]; then
        kill "$started" 2>/dev/null || true
    fi
}
trap stop_leftover EXIT

# wait_dialog [PID]: the id of the main dialog's window once it is shown; fails when PID
# ends first.
wait_dialog() {
    local window i
    for ((i = 0; i < 200; i++)); do
        window="$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)" ||
            true
        if [ -n "$window" ]; then
            echo "$window"
            return
        fi
        if [ -n "${1:-}" ] && ! kill -0 "$1" 2>/dev/null; then
            fail "the program ended before it showed its dialog"
        fi
        sleep 0.1
    done
    fail "no window \"$caption\" after 20 s"
}

# close_dialog WINDOW PID: presses Escape in the dialog and waits for PID to end.
close_dialog() {
    local i
    timeout 10 xdotool windowfocus --sync "$1"
    xdotool key Escape
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$2" 2>/dev/null; then
            return
        fi
        sleep 0.1
    done
    fail "the program still runs 10 s after Escape closed its dialog"
}

# The program itself, started from a folder of its own.
mkdir "$work/direct"
cd "$work/direct"
"$root/usr/bin/kalvinty" 2>"$work/direct.err" &
started=$!
window="$(wait_dialog "$started")"

# Qt loads the platform plugin at run time, out of dpkg-shlibdeps' sight: it must come from
# a package that the package depends on. (The program carries its icon as pixels and needs
# no image reader; Qt may still load whatever image readers the machine has.)
for plugin in platforms/libqxcb.so; do
    path="$(grep -o "/[^ ]*/qt6/plugins/$plugin\$" "/proc/$started/maps" | head -n 1)" ||
        fail "the program did not load the Qt plugin $plugin"
    owner="$(dpkg -S "$path" | head -n 1 | cut -d: -f1)"
    depends_on "$depends" "$owner" ||
        fail "$path comes from $owner, which is not among the dependencies: $depends"
done

# Docks match the window to its menu entry by the class the entry names.
desktop="$root/usr/share/applications/org.kalvinty.Kalvinty.desktop"
wmclass="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
xdotool search --class "^${wmclass}\$" | grep -qx "$window" ||
    fail "the window's class is not '$wmclass', which the desktop entry names"

# "Wydrukuj" is the ninth control of the tab order, which starts at the birth day. Qt's
# print dialog comes up in Polish, with Qt's translations that the package recommends.
timeout 10 xdotool windowfocus --sync "$window"
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Return
printer=""
for ((i = 0; i < 100; i++)); do
    printer="$(xdotool search --onlyvisible --name '^Drukowanie$' 2>/dev/null | head -n 1)" || true
    [ -z "$printer" ] || break
    sleep 0.1
done
[ -n "$printer" ] || fail "no print dialog named Drukowanie (Polish) after 10 s"
timeout 10 xdotool windowfocus --sync "$printer"
xdotool key Escape

close_dialog "$window" "$started"
status=0
wait "$started" || status=$?
started=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ ! -s "$work/direct.err" ] || fail "the program wrote to stderr: $(cat "$work/direct.err")"
[ -s "$work/direct/kalvint.txt" ] || fail "no kalvint.txt in the folder the program started in"

# The desktop entry, started from elsewhere: the program runs, and saves, in $HOME.
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
HOME="$work/home" PATH="$root/usr/bin:$PATH" \
    gio launch "$root/usr/share/applications/org.kalvinty.Kalvinty.desktop" \
    >"$work/launch.log" 2>&1 || fail "gio launch: $(cat "$work/launch.log")"
window="$(wait_dialog)"
started="$(xdotool getwindowpid "$window")"
[ "$(readlink "/proc/$started/cwd")" = "$work/home" ] ||
    fail "the desktop entry started the program in $(readlink "/proc/$started/cwd")"
close_dialog "$window" "$started"
started=""
[ -s "$work/home/kalvint.txt" ] || fail "no kalvint.txt in the home folder"
[ ! -e "$work/elsewhere/kalvint.txt" ] || fail "kalvint.txt saved where the launcher ran"
echo "smoke run: OK"
