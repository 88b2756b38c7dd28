# shellcheck shell=bash
# Programs and their windows on an X server, for the tests written in shell; sourced, not
# run, and it starts nothing until asked. The X server is xvfb-run's, or one of the test's
# own (start_x_server: tests/desktop/desktop_session.sh, packaging/tests/nsis_common.sh).
# A test folder made afresh with the private runtime folder that Qt wants; the program
# started in a folder of its own, its process in program_pid, and killed by stop_program,
# which a test sets as its EXIT trap so that nothing it started outlives it; the waits for a
# window by its name and for the program's end; keys pressed and fields typed as a user
# would.
#
#     source x_windows.sh
#     fresh_work WORK_DIR; trap stop_program EXIT; [start_x_server WORK_DIR 1024x768]
#     start_in DIR ERRORS COMMAND...; window="$(wait_window NAME [PID])"
#     press WINDOW KEY...; type_fields VALUE...
#     wait_end SECONDS || ...; reap

program_pid=""
x_server_pid=""

# start_x_server DIR WIDTHxHEIGHT: an X server of the test's own (Xvfb, 24-bit), on a display
# that the server picks and takes itself (two tests side by side would race for the one
# that xvfb-run -a picks for them), its log in DIR/xvfb.log. Returns once it answers, with
# DISPLAY exported and its process in x_server_pid, which the caller ends; fails, saying
# why on stderr, when it does not start within 20 s.
start_x_server() {
    local display_file="$1/display" i
    Xvfb -displayfd 3 -screen 0 "${2}x24" -nolisten tcp -noreset \
        3>"$display_file" 2>"$1/xvfb.log" &
    # shellcheck disable=SC2034 # the caller's to end
    x_server_pid=$!
    for ((i = 0; i < 200; i++)); do
        if [ -s "$display_file" ]; then
            DISPLAY=":$(head -n 1 "$display_file")"
            export DISPLAY
            if xdpyinfo >/dev/null 2>&1; then
                return 0
            fi
        fi
        sleep 0.1
    done
    echo "Xvfb did not start within 20 s: $(cat "$1/xvfb.log")" >&2
    return 1
}

# fresh_work DIR: DIR made empty, with its own XDG_RUNTIME_DIR in it.
fresh_work() {
    rm -rf "$1"
    mkdir -p "$1"
    export XDG_RUNTIME_DIR="$1/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# start_in DIR ERRORS COMMAND...: runs COMMAND in DIR in the background, its standard error
# added to the file ERRORS; program_pid is then its process (the subshell execs it).
start_in() {
    local dir="$1" errors="$2"
    shift 2
    (cd "$dir" && exec "$@" 2>>"$errors") &
    program_pid=$!
}

# stop_program: kills the program if it still runs (SIGKILL: a program that hangs must not
# hold the test's end).
stop_program() {
    if [ -n "$program_pid" ]; then
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
}

# wait_window NAME [PID]: prints the id of the first visible window named exactly NAME once
# it shows, within 30 s. The window is found by its name alone, since the process that
# owns it need not be PID (a program started through strace, a wrapper or a launcher).
# Fails, saying why on stderr, after 30 s or as soon as PID has ended.
wait_window() {
    local window i
    for ((i = 0; i < 600; i++)); do
        window="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" || true
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        if [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null; then
            echo "the program ended before it showed the window \"$1\"" >&2
            return 1
        fi
        sleep 0.05
    done
    echo "no window \"$1\" after 30 s" >&2
    return 1
}

# press WINDOW KEY...: gives WINDOW the keyboard focus, within 10 s, and presses the keys
# (xdotool key's words: "--delay 20 Tab Tab" presses two tabs 20 ms apart).
press() {
    timeout 10 xdotool windowfocus --sync "$1"
    shift
    xdotool key "$@"
}

# type_fields VALUE...: in the window that has the focus, types each value over the whole
# text of the field with the focus (Ctrl+A selects it) and goes on to the next with Tab.
type_fields() {
    local value
    for value in "$@"; do
        xdotool key ctrl+a
        xdotool type -- "$value"
        xdotool key Tab
    done
}

# wait_end SECONDS: waits, checking every hundredth of a second, until the program has
# ended; fails if it still runs SECONDS later. It need not be this shell's child.
wait_end() {
    local i
    for ((i = 0; i < $1 * 100; i++)); do
        kill -0 "$program_pid" 2>/dev/null || return 0
        sleep 0.01
    done
    ! kill -0 "$program_pid" 2>/dev/null
}

# reap: the ended program's exit status in status; program_pid is then empty.
# shellcheck disable=SC2034 # status is the caller's to read
reap() {
    status=0
    wait "$program_pid" || status=$?
    program_pid=""
}
