#!/usr/bin/env bash
# The real dialog killed at each system call of its save, where the save rewrites
# kalvint.txt in place (the file has a second name). Under an X server (ctest runs it with
# xvfb-run): the program starts on the record 31 12 2000 23, the user types 1 over the birth
# day and presses Enter, and the dialog closes and saves 1 12 2000 23, one byte shorter. A
# first run under strace learns the calls that the save makes on the file; each later run is
# killed by strace on entering one of them. After each, both names must hold the old record,
# or the new one followed by nothing but spaces.
#
#     killed_save_test.sh PROGRAM WORK_DIR
set -euo pipefail
program="$1" work="$2"
# shellcheck source=tests/support/x_windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
caption='Kalvinty 1.0'
old=$'31\n12\n2000\n23'
new=$'1\n12\n2000\n23'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v strace >/dev/null || fail "strace is not installed (scripts/setup-debian.sh installs it)"
fresh_work "$work"
trap stop_program EXIT
export QT_QPA_PLATFORM=xcb
# The leak check stops the world with ptrace, which strace already holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# run_dialog DIR STRACE_OPTION...: starts the program in DIR under strace with the options,
# types the new birth day, presses Enter and prints strace's exit status once it ends.
run_dialog() {
    local dir="$1" window
    shift
    start_in "$dir" "$work/stderr" strace -f -qq -P "$dir/kalvint.txt" "$@" "$program"
    window="$(wait_window "$caption" "$program_pid")" || fail "no dialog"
    # The birth day has the focus at the start.
    press "$window" ctrl+a type 1
    xdotool key Return
    wait_end 20 || true
    reap
    echo "$status"
}

# fresh DIR: DIR holds the old record under two names.
fresh() {
    rm -rf "$1"
    mkdir -p "$1"
    printf '%s' "$old" >"$1/kalvint.txt"
    ln "$1/kalvint.txt" "$1/second name.txt"
}

# The whole save, traced: its calls on the file are those after the load's close.
fresh "$work/traced"
status="$(run_dialog "$work/traced" -o "$work/trace.log")"
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ "$(cat "$work/traced/kalvint.txt")" = "$new" ] || fail "the save did not write the new record"
mapfile -t calls < <(awk '
    { name = $2; sub(/\(.*/, "", name); if (name !~ /^[a-z0-9_]+$/) next; seen[name]++ }
    saving { print name ":" seen[name] }
    name == "close" && !saving { saving = 1 }' "$work/trace.log")
[ "${#calls[@]}" -ge 5 ] || fail "found only ${#calls[@]} calls of the save in strace's log"

padded=0
for call in "${calls[@]}"; do
    name="${call%%:*}" when="${call##*:}"
    dir="$work/$name-$when"
    fresh "$dir"
    status="$(run_dialog "$dir" -o /dev/null -e "inject=$name:signal=KILL:when=$when")"
    [ "$status" -eq 137 ] || fail "not killed at $name #$when (status $status)"
    bytes="$(cat "$dir/kalvint.txt"; echo .)"
    bytes="${bytes%.}"
    [ "$(cat "$dir/second name.txt"; echo .)" = "$bytes." ] ||
        fail "killed at $name #$when, the second name holds other bytes"
    if [ "$bytes" = "$old" ]; then
        left=old
    elif [[ "$bytes" == "$new"* && "${bytes#"$new"}" =~ ^\ *$ ]]; then
        left=new
        [ "$bytes" = "$new" ] || { left="new followed by spaces"; padded=$((padded + 1)); }
    else
        fail "killed at $name #$when, the file holds $(od -c "$dir/kalvint.txt" | head -n 2)"
    fi
    echo "killed at $name #$when: $left"
done
[ "$padded" -ge 1 ] || fail "no kill fell between the write and the cut"
echo "killed save: OK (${#calls[@]} calls)"
