#!/usr/bin/env bash
# The installer run silently in a new Wine prefix, as a script or an administrator runs it,
# for all users (the default, since Wine's user is an administrator) and for the current
# user alone.
#
# For all users: into a folder of its own (/D=), where the Start menu's shortcut starts the
# program in the user's folder; again without /D=, which installs over it in the same
# folder; then with /AllUsers into another folder, which moves it there, the first folder
# removed with its entry; and into another folder again while the program runs, which
# stops and leaves the installation as it was. For the current user: into
# %LOCALAPPDATA%\Programs\Kalvinty beside the installation for all users, each with its
# own entry, and into that installation's folder, which is refused. Each is then
# uninstalled by the command that its entry gives, which leaves the other installation and
# the user's birth data alone. There is one entry per installation throughout.
#
#     nsis_silent_run.sh INSTALLER WORK_DIR PROGRAM VERSION
set -euo pipefail
installer="$1" work="$2" program="$3" version="$4"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/common.sh"
source "$here/nsis_common.sh"

rm -rf "$work"
mkdir -p "$work"
new_prefix "$work"
all_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalvinty"
user_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kalvinty"
all_entry_line='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvinty'
user_entry_line='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvinty'

# expect_entries LINE...: exactly these entries of Kalvinty are listed.
expect_entries() {
    diff -u <(printf '%s\n' "$@" | sed '/^$/d') <(entries) ||
        fail "the list of installed programs does not hold one entry per installation"
}

# --- For all users ---------------------------------------------------------------------
install "$installer" '/D=C:\Kalvinty'
check_installed 'C:\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
expect_entries "$all_entry_line"

# The shortcut as the user opens it: the program starts in the user's folder and keeps the
# birth data there.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kalvinty\Kalvinty.lnk' ||
    fail "the shortcut does not start"
window="$(wait_window "^${caption}\$")"
timeout 10 xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 30 wineserver -w || fail "the program still runs 30 s after Escape"
saved="$(find "$drive_c" -name kalvint.txt)"
[ "$saved" = "$profile/kalvint.txt" ] ||
    fail "the birth data went to '${saved#"$drive_c"}', not to the user's folder"

# Again, without a folder: the earlier installation's folder, not Program Files.
install "$installer"
check_installed 'C:\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
[ ! -e "$drive_c/Program Files/Kalvinty" ] ||
    fail "a second installation went to Program Files beside C:\\Kalvinty"
expect_entries "$all_entry_line"

# Into another folder, the kind named: the first copy is uninstalled, folder and all.
install "$installer" /AllUsers '/D=C:\Programy\Kalvinty'
check_installed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
[ ! -e "$drive_c/Kalvinty" ] || fail "moving the installation left C:\\Kalvinty: $(ls "$drive_c/Kalvinty")"
expect_entries "$all_entry_line"

# Into another folder while the program runs from this one: the running program cannot be
# removed, so the installation stops and the earlier one keeps its folder and its entry;
# installing again in its folder, once the program has ended, makes it whole.
(cd "$profile" && exec wine 'C:\Programy\Kalvinty\kalvinty.exe') &
running=$!
window="$(wait_window "^${caption}\$")"
status=0
wine "$installer" /S '/D=C:\Kalvinty' || status=$?
[ "$status" -ne 0 ] || fail "the installer moved an installation whose program was running"
[ -f "$drive_c/Programy/Kalvinty/kalvinty.exe" ] && [ -f "$drive_c/Programy/Kalvinty/Uninstall.exe" ] ||
    fail "the stopped installation removed the running program or its uninstaller"
[ ! -e "$drive_c/Kalvinty" ] || fail "the stopped installation installed into C:\Kalvinty"
[ "$(reg_value "$all_users_key" "(Default)")" = 'REG_SZ C:\Programy\Kalvinty' ] ||
    fail "the stopped installation changed the record of the earlier one"
expect_entries "$all_entry_line"
timeout 10 xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 30 tail --pid="$running" -f /dev/null || fail "the program still runs 30 s after Escape"
install "$installer"
check_installed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
expect_entries "$all_entry_line"

# --- For the current user, beside it -----------------------------------------------------
local_programs="$(unix_path 'C:\users')/$(basename "$profile")/AppData/Local/Programs"
install "$installer" /CurrentUser
user_folder="C:\\users\\$(basename "$profile")\\AppData\\Local\\Programs\\Kalvinty"
[ -d "$local_programs/Kalvinty" ] || fail "/CurrentUser did not install into $local_programs"
check_installed "$user_folder" "$current_user_entry" "$current_user_key" "$user_menu" "$program"
check_installed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
expect_entries "$all_entry_line" "$user_entry_line"

# Into the folder of the installation for all users: refused, and nothing changes.
status=0
wine "$installer" /S /CurrentUser '/D=C:\Programy\Kalvinty' || status=$?
[ "$status" -ne 0 ] || fail "the installer took the folder of the installation for all users"
check_installed "$user_folder" "$current_user_entry" "$current_user_key" "$user_menu" "$program"
check_installed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
expect_entries "$all_entry_line" "$user_entry_line"

# --- Uninstalling, each by its entry's command -------------------------------------------
uninstall "$current_user_entry"
check_removed "$user_folder" "$current_user_entry" "$current_user_key" "$user_menu"
check_installed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu" "$program"
expect_entries "$all_entry_line"

uninstall "$all_users_entry"
check_removed 'C:\Programy\Kalvinty' "$all_users_entry" "$all_users_key" "$all_menu"
! reg_key_exists 'HKLM\Software\Kalvinty developers' ||
    fail "the uninstaller left the vendor's key in HKLM"
! reg_key_exists 'HKCU\Software\Kalvinty developers' ||
    fail "the uninstaller left the vendor's key in HKCU"
expect_entries
[ -f "$profile/kalvint.txt" ] || fail "the uninstallers removed the user's birth data"
echo "silent installer runs: OK"
