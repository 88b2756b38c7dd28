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
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=packaging/tests/common.sh
source "$here/common.sh"
# shellcheck source=tests/support/x_windows.sh
source "$here/../../tests/support/x_windows.sh"
caption='Kalvinty 1.0'

fresh_work "$work"
trap stop_program EXIT

# close_dialog WINDOW: presses Escape in the dialog and waits for the program to end.
close_dialog() {
    press "$1" Escape
    wait_end 10 || fail "the program still runs 10 s after Escape closed its dialog"
}

# The program itself, started from a folder of its own.
mkdir "$work/direct"
start_in "$work/direct" "$work/direct.err" "$root/usr/bin/kalvinty"
window="$(wait_window "$caption" "$program_pid")" || fail "the program showed no dialog"

# Qt loads the platform plugin at run time, out of dpkg-shlibdeps' sight: it must come from
# a package that the package depends on. (The program carries its icon as pixels and needs
# no image reader; Qt may still load whatever image readers the machine has.)
for plugin in platforms/libqxcb.so; do
    path="$(grep -o "/[^ ]*/qt6/plugins/$plugin\$" "/proc/$program_pid/maps" | head -n 1)" ||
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
press "$window" --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Return
printer="$(wait_window Drukowanie "$program_pid")" || fail "no print dialog named Drukowanie (Polish)"
press "$printer" Escape

close_dialog "$window"
reap
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ ! -s "$work/direct.err" ] || fail "the program wrote to stderr: $(cat "$work/direct.err")"
[ -s "$work/direct/kalvint.txt" ] || fail "no kalvint.txt in the folder the program started in"

# The desktop entry, started from elsewhere: the program runs, and saves, in $HOME.
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
HOME="$work/home" PATH="$root/usr/bin:$PATH" \
    gio launch "$root/usr/share/applications/org.kalvinty.Kalvinty.desktop" \
    >"$work/launch.log" 2>&1 || fail "gio launch: $(cat "$work/launch.log")"
window="$(wait_window "$caption")" || fail "the desktop entry showed no dialog"
program_pid="$(xdotool getwindowpid "$window")"
[ "$(readlink "/proc/$program_pid/cwd")" = "$work/home" ] ||
    fail "the desktop entry started the program in $(readlink "/proc/$program_pid/cwd")"
close_dialog "$window"
program_pid=""
[ -s "$work/home/kalvint.txt" ] || fail "no kalvint.txt in the home folder"
[ ! -e "$work/elsewhere/kalvint.txt" ] || fail "kalvint.txt saved where the launcher ran"
echo "smoke run: OK"
