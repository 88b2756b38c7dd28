#!/usr/bin/env bash
# Under an X server (windows_test.sh runs it with xvfb-run): installs Kalvinty silently into
# a new Wine prefix, starts it from its Start-menu shortcut, closes the dialog with Escape
# and checks that the birth data went to the user's folder, then uninstalls it.
#
#     nsis_run.sh INSTALLER WORK_DIR PROGRAM
set -euo pipefail
installer="$1" work="$2" program="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
caption='Kalvinty 1.0'

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko, and no menu entries of the Linux desktop for the shortcuts Wine sees.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
# Without a window manager, Wine waits 2 s for every window it lets one manage.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w

drive_c="$WINEPREFIX/drive_c"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalvinty"
wine "$installer" /S '/D=C:\Kalvinty' || fail "the installer failed"
wineserver -w
diff -u <(printf '%s\n' Uninstall.exe czytaj.txt kalvinty.exe) <(ls "$drive_c/Kalvinty" | sort) ||
    fail "C:\\Kalvinty holds other files"
cmp "$drive_c/Kalvinty/kalvinty.exe" "$program" ||
    fail "the installed kalvinty.exe is not the one built"
[ -f "$menu/Kalvinty.lnk" ] || fail "no Start-menu shortcut Kalvinty"
[ -f "$menu/Uninstall.lnk" ] || fail "no Start-menu shortcut to uninstall"

# The shortcut as the user opens it: the program starts in the user's folder and keeps the
# birth data there.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kalvinty\Kalvinty.lnk' ||
    fail "the shortcut does not start"
window=""
for ((i = 0; i < 150; i++)); do
    window="$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)" || true
    [ -z "$window" ] || break
    sleep 0.2
done
[ -n "$window" ] || fail "no window \"$caption\" after 30 s"
timeout 10 xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 30 wineserver -w || fail "the program still runs 30 s after Escape"
saved="$(find "$drive_c" -name kalvint.txt)"
profile="$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)"
[ "$saved" = "$profile/kalvint.txt" ] ||
    fail "the birth data went to '${saved#"$drive_c"}', not to the user's folder"

wine 'C:\Kalvinty\Uninstall.exe' /S || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself; the server ends when it has finished.
timeout 60 wineserver -w
[ ! -e "$drive_c/Kalvinty/kalvinty.exe" ] || fail "the uninstaller left kalvinty.exe"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
[ -f "$profile/kalvint.txt" ] || fail "the uninstaller removed the user's birth data"
echo "installer run: OK"
