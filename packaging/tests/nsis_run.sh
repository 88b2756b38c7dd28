#!/usr/bin/env bash
# Under an X server (windows_test.sh runs it with xvfb-run): shows the installer's first
# page, which must be Polish, then installs Kalvinty silently into a new Wine prefix,
# starts it from its Start-menu shortcut, closes the dialog with Escape and checks that the
# birth data went to the user's folder, then uninstalls it and checks that it left no
# registry key behind.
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

# wait_window PATTERN: the id of the first visible window whose name matches, within 30 s.
wait_window() {
    local window="" i
    for ((i = 0; i < 150; i++)); do
        window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" || true
        if [ -n "$window" ]; then
            echo "$window"
            return
        fi
        sleep 0.2
    done
    fail "no window '$1' after 30 s"
}

# The installer as a user starts it: its window is NSIS's Polish "Instalator <name>".
wine "$installer" &
wait_window '^Instalator Kalvinty$' >/dev/null
wineserver -k
wait || true

# reg_key_exists KEY: the key is in the prefix's registry.
reg_key_exists() {
    wine reg query "$1" >/dev/null 2>&1
}

drive_c="$WINEPREFIX/drive_c"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalvinty"
wine "$installer" /S '/D=C:\Kalvinty' || fail "the installer failed"
wineserver -w
diff -u <(printf '%s\n' Uninstall.exe czytaj.txt kalvinty.exe) <(ls "$drive_c/Kalvinty" | sort) ||
    fail "C:\\Kalvinty holds other files"
cmp "$drive_c/Kalvinty/kalvinty.exe" "$program" ||
    fail "the installed kalvinty.exe is not the one built"
[ -f "$menu/Kalvinty.lnk" ] || fail "no Start-menu shortcut Kalvinty"
[ -f "$menu/Odinstaluj.lnk" ] || fail "no Start-menu shortcut Odinstaluj to uninstall"
vendor='HKLM\Software\Kalvinty developers'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvinty'
reg_key_exists "$vendor\Kalvinty" || fail "the installer did not record its folder"
reg_key_exists "$uninstall" || fail "the installer did not register its uninstaller"

# The shortcut as the user opens it: the program starts in the user's folder and keeps the
# birth data there.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kalvinty\Kalvinty.lnk' ||
    fail "the shortcut does not start"
window="$(wait_window "^${caption}\$")"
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
! reg_key_exists "$uninstall" || fail "the uninstaller left its registry key"
! reg_key_exists "$vendor" || fail "the uninstaller left the key $vendor"
echo "installer run: OK"
