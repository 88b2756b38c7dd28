#!/usr/bin/env bash
# The real program stopped as a desktop's logout, systemd or a terminal stops it: under an X
# server (ctest runs this with xvfb-run), it is started in a folder of its own with a
# kalvint.txt, the form is typed and counted as a user would (xdotool), another birth day is
# typed over it without counting, and the process gets SIGTERM, SIGHUP or SIGINT. It must
# end within 5 s with status 0, saying nothing, and leave in kalvint.txt what "Koniec"
# would have saved: the numbers counted. Then the same with a message box open; a file that
# the program could not read (mode 200), which it must leave as it is; a save that fails,
# which must be one line on stderr and no box; and a SIGHUP that the starter ignores
# (nohup), which must stay ignored. The times from each signal to the end are printed.
#
#     stop_signals_test.sh PROGRAM WORK_DIR
set -euo pipefail
program="$(realpath "$1")" work="$2"
# shellcheck source=tests/support/x_windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
caption='Kalvinty 1.0'
failures=0

fresh_work "$work"
trap stop_program EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# start DIR [COMMAND...]: starts the program in DIR through COMMAND (a wrapper, or none),
# the stop signals named in $defaults at their default handling (a background job of a
# script ignores SIGINT), and waits for its dialog, which then has the focus in its first
# field, the birth day.
start() {
    local dir="$1" dialog
    shift
    start_in "$dir" "$dir/stderr" "$@" env --default-signal="${defaults:-INT,HUP,TERM}" "$program"
    dialog="$(wait_window "$caption" "$program_pid")"
    timeout 10 xdotool windowfocus --sync "$dialog"
}

# count_form: types the form 1.1.2000, hour 3, target 5.3.2001 and presses "Licz kalvint",
# the next in the tab order; then types 9 as the birth day, which no transfer takes.
count_form() {
    type_fields 1 1 2000 3 5 3 2001
    xdotool key Return
    xdotool key --delay 20 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    xdotool key ctrl+a
    xdotool type 9
}

# stop SIGNAL: sends the signal (none: sends nothing) and waits for the program to end;
# sets status and milliseconds.
stop() {
    local started ended=yes
    started=$(date +%s%N)
    [ "$1" = none ] || kill -"$1" "$program_pid"
    wait_end 5 || ended=""
    milliseconds=$((($(date +%s%N) - started) / 1000000))
    if [ -z "$ended" ]; then
        fail "SIG$1: the program still runs 5 s later"
        kill -KILL "$program_pid"
    fi
    reap
}

# expect_file DIR TEXT: kalvint.txt in DIR holds exactly TEXT (printf's escapes).
expect_file() {
    local expected actual
    expected="$(printf "$2" | od -An -c)"
    actual="$(od -An -c "$1/kalvint.txt")"
    [ "$actual" = "$expected" ] || fail "$(basename "$1"): kalvint.txt holds$actual, not$expected"
}

expect_clean_end() {
    [ "$status" -eq 0 ] || fail "$1: the program exited with status $status"
    [ ! -s "$2/stderr" ] || fail "$1: the program wrote to stderr: $(cat "$2/stderr")"
}

# The three signals, after a count and a birth day typed over it.
for signal in TERM HUP INT; do
    dir="$work/$signal"
    mkdir "$dir"
    printf '7\n5\n1975\n14' >"$dir/kalvint.txt"
    start "$dir"
    count_form
    stop "$signal"
    echo "SIG$signal: ended in $milliseconds ms"
    expect_clean_end "SIG$signal" "$dir"
    expect_file "$dir" '1\n1\n2000\n3'
done

# A message box open over the dialog: the hour 25 reached its member before its range
# failed, and it is saved as the members stand.
dir="$work/box"
mkdir "$dir"
printf '7\n5\n1975\n14' >"$dir/kalvint.txt"
start "$dir"
type_fields 7 5 1975 25 5 3 2001
xdotool key Return
if wait_window Kalvinty "$program_pid" >/dev/null; then
    stop TERM
    echo "SIGTERM with a message box open: ended in $milliseconds ms"
    expect_clean_end "SIGTERM with a box" "$dir"
    expect_file "$dir" '7\n5\n1975\n25'
else
    fail "no range message for the hour 25"
    stop KILL
fi

# A file the program cannot read: it shows zeros and leaves the file as it is, whether the
# dialog ends or the session does. Root reads any file, so the program then runs as nobody.
as_user=()
owner=""
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    owner=nobody:nogroup
fi
for ending in Escape TERM; do
    dir="$work/unreadable-$ending"
    mkdir -m 777 "$dir"
    printf '7\n5\n1975\n14' >"$dir/kalvint.txt"
    touch "$dir/stderr"
    if [ -n "$owner" ]; then
        chown "$owner" "$dir/kalvint.txt" "$dir/stderr" "$XDG_RUNTIME_DIR"
    fi
    chmod 200 "$dir/kalvint.txt"
    # The X server's cookie, for the other user.
    cp "${XAUTHORITY:-$HOME/.Xauthority}" "$dir/Xauthority"
    if [ -n "$owner" ]; then
        chown "$owner" "$dir/Xauthority"
    fi
    HOME="$dir" XAUTHORITY="$dir/Xauthority" start "$dir" "${as_user[@]}"
    if [ "$ending" = Escape ]; then
        xdotool key Escape
        stop none
    else
        stop TERM
    fi
    expect_clean_end "unreadable, $ending" "$dir"
    chmod 600 "$dir/kalvint.txt"
    expect_file "$dir" '7\n5\n1975\n14'
done
if [ -n "$owner" ]; then
    chown root:root "$XDG_RUNTIME_DIR"
fi

# A save that fails at the end of the session: a folder named kalvint.txt takes no record.
# One line on stderr, no box (the process ends at once), the folder left as it is.
dir="$work/failing"
mkdir -p "$dir/kalvint.txt"
start "$dir"
count_form
stop TERM
echo "SIGTERM with a save that fails: ended in $milliseconds ms"
[ "$status" -eq 0 ] || fail "failed save: the program exited with status $status"
expected_error='kalvinty: Nie udało się zapisać kalvint.txt: błąd zapisu.'
[ "$(cat "$dir/stderr")" = "$expected_error" ] ||
    fail "failed save: stderr holds \"$(cat "$dir/stderr")\", not \"$expected_error\""
[ -d "$dir/kalvint.txt" ] && [ -z "$(ls -A "$dir/kalvint.txt")" ] ||
    fail "failed save: the folder named kalvint.txt changed"

# Started as nohup starts it: SIGHUP stays ignored, and the dialog's own end saves.
dir="$work/nohup"
mkdir "$dir"
printf '7\n5\n1975\n14' >"$dir/kalvint.txt"
defaults=INT,TERM start "$dir" bash -c 'trap "" HUP; exec "$@"' nohup-like
count_form
kill -HUP "$program_pid"
sleep 1
if kill -0 "$program_pid" 2>/dev/null; then
    xdotool key Escape
    stop none
    expect_clean_end "SIGHUP ignored" "$dir"
    expect_file "$dir" '1\n1\n2000\n3'
else
    fail "SIGHUP ended a program started ignoring it"
    reap
fi

[ "$failures" -eq 0 ] || exit 1
echo "all stops ended as the dialog's end does"
