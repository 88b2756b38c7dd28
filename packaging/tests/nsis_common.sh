# What the installer's runs under Wine share; sourced after common.sh. Each run has a Wine
# prefix and an X server of its own, so that nothing it installs is left in the prefix the
# other tests use, and the runs can go side by side.

caption='Kalvinty 1.0'
all_users_key='HKLM\Software\Kalvinty developers\Kalvinty'
all_users_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvinty'
current_user_key='HKCU\Software\Kalvinty developers\Kalvinty'
current_user_entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvinty'

x_server=""
stop_servers() {
    wineserver -k 2>/dev/null || true
    if [ -n "$x_server" ]; then
        kill "$x_server" 2>/dev/null || true
    fi
}
trap stop_servers EXIT

# own_x_server WORK_DIR: an X server of this run's own, on a display that the server picks
# and takes itself, since two runs side by side would race for the one that xvfb-run -a
# picks for them; sets DISPLAY.
own_x_server() {
    local displays="$1/display" i
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displays" 2>"$1/xvfb.log" &
    x_server=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$displays" ] && break
        sleep 0.1
    done
    [ -s "$displays" ] || fail "Xvfb did not start: $(cat "$1/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$displays")"
}

# new_prefix WORK_DIR: a new 32-bit Wine prefix in WORK_DIR/prefix, under an X server of
# its own; sets drive_c and profile (the user's folder, as a Linux path).
new_prefix() {
    own_x_server "$1"
    export WINEPREFIX="$1/prefix" WINEARCH=win32 WINEDEBUG=-all
    # No Mono or Gecko, and no menu entries of the Linux desktop for the shortcuts Wine sees.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    wineboot --init >"$1/wineboot.log" 2>&1 || fail "wineboot: $(cat "$1/wineboot.log")"
    # Without a window manager, Wine waits 2 s for every window it lets one manage.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    drive_c="$WINEPREFIX/drive_c"
    profile="$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)"
}

# unix_path WINDOWS_PATH: where a path on the prefix's drive C: is on Linux.
unix_path() {
    local path="${1#[Cc]:}"
    echo "$drive_c${path//\\//}"
}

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

# reg_key_exists KEY: the key is in the prefix's registry.
reg_key_exists() {
    wine reg query "$1" >/dev/null 2>&1
}

# reg_values KEY: the key's values, one line each as "NAME TYPE VALUE", the default value's
# name "(Default)"; nothing when there is no such key.
reg_values() {
    wine reg query "$1" 2>/dev/null | tr -d '\r' |
        awk -F '    ' 'NF >= 4 && $1 == "" {
            print $2, $3, substr($0, index($0, $2 "    " $3) + length($2 "    " $3) + 4) }' ||
        true
}

# reg_value KEY NAME: "TYPE VALUE" of a value, or nothing when there is none; NAME
# "(Default)" for the default value.
reg_value() {
    reg_values "$1" | awk -v name="$2" '$1 == name { print substr($0, length(name) + 2) }'
}

# install INSTALLER ARGUMENT...: runs the installer silently. It waits itself for what it
# starts (an earlier installation's uninstaller).
install() {
    local installer="$1"
    shift
    wine "$installer" /S "$@" || fail "the installer failed with $* (status $?)"
}

# uninstall ENTRY: runs the quiet uninstall command that an entry of the list of installed
# programs gives, as Windows does, and waits for the uninstaller, which runs on from a copy
# of itself.
uninstall() {
    local command
    command="$(reg_value "$1" QuietUninstallString)"
    [ "${command%% *}" = REG_SZ ] || fail "$1 has no QuietUninstallString"
    command="${command#REG_SZ }"
    # "C:\...\Uninstall.exe" /S
    local program="${command#\"}"
    program="${program%%\"*}"
    wine "$program" ${command##*\"} || fail "the uninstaller $program failed"
    timeout 60 wineserver -w || fail "the uninstaller still runs 60 s after it was started"
}

# check_installed FOLDER ENTRY KEY MENU PROGRAM: FOLDER (Windows path) holds the program as
# built with its read-me, licence, notices and uninstaller, KEY records the folder, MENU
# (Linux path) holds both shortcuts, and the list of installed programs has its entry ENTRY,
# complete and naming the folder.
check_installed() {
    local folder="$1" entry="$2" key="$3" menu="$4" program="$5" dir
    dir="$(unix_path "$folder")"
    diff -u <(printf '%s\n' LICENSE.txt THIRD-PARTY-NOTICES.txt Uninstall.exe czytaj.txt \
        kalvinty.exe) <(ls "$dir" | LC_ALL=C sort) || fail "$folder holds other files"
    cmp "$dir/kalvinty.exe" "$program" || fail "the installed kalvinty.exe is not the one built"
    [ -f "$menu/Kalvinty.lnk" ] || fail "no Start-menu shortcut Kalvinty in $menu"
    [ -f "$menu/Odinstaluj.lnk" ] || fail "no Start-menu shortcut Odinstaluj in $menu"
    [ "$(reg_value "$key" "(Default)")" = "REG_SZ $folder" ] ||
        fail "$key records '$(reg_value "$key" "(Default)")', not $folder"

    # Every value of the entry: no URLInfoAbout, since the project has no home page yet.
    local expected values
    values="$(reg_values "$entry")"
    expected="$(
        cat <<EOF
DisplayIcon REG_SZ $folder\\kalvinty.exe
DisplayName REG_SZ Kalvinty
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD
InstallLocation REG_SZ $folder
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
Publisher REG_SZ Kalvinty developers
QuietUninstallString REG_SZ "$folder\\Uninstall.exe" /S
UninstallString REG_SZ "$folder\\Uninstall.exe"
EOF
    )"
    diff -u <(echo "$expected") <(sed 's/^\(EstimatedSize REG_DWORD\) .*/\1/' <<<"$values" |
        LC_ALL=C sort) || fail "the entry $entry is not as expected"
    # The size in KiB of what the folder holds, within the rounding of each file.
    local kib
    kib=$(($(awk '$1 == "EstimatedSize" { print $3 }' <<<"$values")))
    local actual
    actual="$(du -k --apparent-size -c "$dir"/* | tail -n 1 | cut -f 1)"
    ((kib >= actual - 5 && kib <= actual + 5)) ||
        fail "EstimatedSize is $kib KiB, the folder holds $actual KiB"
}

# check_removed FOLDER ENTRY KEY MENU: nothing of the installation is left, but the user's
# birth data.
check_removed() {
    local dir
    dir="$(unix_path "$1")"
    [ ! -e "$dir" ] || fail "the uninstaller left $1: $(ls "$dir")"
    [ ! -e "$4" ] || fail "the uninstaller left the Start-menu folder $4"
    ! reg_key_exists "$2" || fail "the uninstaller left its entry $2"
    ! reg_key_exists "$3" || fail "the uninstaller left the key $3"
}

# entries: the Uninstall entries of Kalvinty in both hives, one line each.
entries() {
    local hive
    for hive in HKLM HKCU; do
        wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" 2>/dev/null |
            tr -d '\r' | grep -i 'Kalvinty' || true
    done
}
