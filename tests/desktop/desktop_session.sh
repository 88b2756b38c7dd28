# shellcheck shell=bash
# A desktop for one real-screen test, sourced, not run: an X server of its own (Xvfb on a
# free display), a window manager or a Wayland compositor on it, the real program started
# in a folder of its own, and the means to look at the screen and to click and type as a
# user would. Everything it starts it ends when the test's shell exits.
#
#     source desktop_session.sh WORK_DIR PROBE
#     start_desktop openbox|weston     then start_program PROGRAM [SCALE]
#
# The screen is 2048 x 1536; weston's output fills 1960 x 1480 of it from the top left
# corner, so that its pixels are the X screen's and xdotool's clicks land where they look.
# The work folder, the X server and the program's start are those of every shell test
# (tests/support/x_windows.sh).

# shellcheck source=tests/support/x_windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
session_work="$1"
session_probe="$2"
session_pids=()
# The strip of the screen beyond weston's output, from which the pointer enters weston's
# window; and where the pointer rests for a screenshot, out of every window's way: the X
# server draws no pointer in a screenshot, weston draws its own, which at the last pixel of
# its output hardly shows.
outside=(2030 1520)
rest=(1959 1479)

fail() {
    echo "FAIL: $*" >&2
    echo "(screenshots and logs in $session_work)" >&2
    exit 1
}

end_session() {
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        wait "${session_pids[i]}" 2>/dev/null || true
    done
}
trap end_session EXIT

fresh_work "$session_work"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR SESSION_MANAGER

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_until() {
    local seconds="$1" what="$2" i
    shift 2
    for ((i = 0; i < seconds * 10; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    fail "$what: not within $seconds s"
}

start_x() {
    start_x_server "$session_work" 2048x1536 || fail "no X server"
    session_pids+=("$x_server_pid")
}

# Openbox names itself on the screen before it takes windows to manage: a window mapped in
# between stays unmapped. Its start-up command runs once it manages the screen.
start_openbox() {
    openbox --sm-disable --startup "touch $session_work/openbox-ready" \
        >"$session_work/openbox.log" 2>&1 &
    session_pids+=($!)
    wait_until 20 "openbox manages the screen" test -e "$session_work/openbox-ready"
}

# Weston with its X11 backend, drawing in software, with a runtime folder and a socket of
# its own, no screen locking or fading, and no on-screen keyboard (it covers a window whose
# field has the focus).
start_weston() {
    cat >"$session_work/weston.ini" <<EOF
[core]
backend=x11-backend.so
idle-time=0
modules=

[shell]
locking=false
panel-position=none

[input-method]
path=
EOF
    local socket="kalvinty-test-$$"
    weston --config="$session_work/weston.ini" --socket="$socket" --use-pixman \
        --width=1960 --height=1480 >"$session_work/weston.log" 2>&1 &
    session_pids+=($!)
    wait_until 20 "weston opens its socket" test -S "$XDG_RUNTIME_DIR/$socket"
    export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
    # The keyboard goes to weston's window wherever the pointer is: no window manager moves
    # the X server's focus.
    local window
    wait_until 20 "weston shows its window" xdotool search --classname '^weston'
    window="$(xdotool search --classname '^weston' | head -n 1)"
    xdotool windowfocus --sync "$window"
}

start_desktop() {
    session_desktop="$1"
    start_x
    case "$session_desktop" in
    openbox) start_openbox ;;
    weston) start_weston ;;
    *) fail "no desktop $session_desktop" ;;
    esac
}

# start_program PROGRAM [SCALE]: the program in a folder of its own, its home another one,
# at the scale factor given.
start_program() {
    session_scale="${2:-1}"
    if [ "$session_desktop" = weston ] && [ -n "${ASAN_OPTIONS:-}" ]; then
        # Built with the sanitizers: Qt's Wayland plugin keeps objects of its connection and
        # of its keyboard to the end of the process, and is unloaded before LeakSanitizer
        # looks, which then cannot tell whose they are. Every memory access is still checked;
        # the leaks of the program's own code are checked offscreen and on openbox.
        export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
    fi
    mkdir -p "$session_work/run" "$session_work/home"
    HOME="$session_work/home" QT_SCALE_FACTOR="$session_scale" \
        start_in "$session_work/run" "$session_work/program.err" "$1"
    session_pids+=("$program_pid")
}

program_runs() {
    kill -0 "$program_pid" 2>/dev/null
}

# shot NAME: a screenshot of the whole display, $session_work/NAME.png, with the pointer out
# of the way.
shot() {
    point "${rest[@]}"
    import -window root "$session_work/$1.png"
}

probe() {
    "$session_probe" "$@"
}

# point X Y: puts the pointer there. Weston's X11 backend moves its own pointer by the
# X pointer's steps, and clamps it to its output, so the two drift apart; where the pointer
# enters its window it takes the X pointer's place. So the pointer enters afresh each time,
# from the screen's strip outside weston's output.
point() {
    # xdotool's --sync waits for a move, and there is none to where the pointer is.
    local x y
    read -r x y < <(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p')
    if [ "${session_desktop:-}" = weston ] && [ "$x $y" != "${outside[*]}" ] &&
        [ "$1 $2" != "${outside[*]}" ]; then
        xdotool mousemove --sync "${outside[@]}"
        x=${outside[0]} y=${outside[1]}
    fi
    if [ "$x" != "$1" ] || [ "$y" != "$2" ]; then
        xdotool mousemove --sync "$1" "$2"
    fi
}

# click X Y: a click where a user would click, after the pointer has come to rest there (a
# press that comes with the pointer's arrival can go to where the pointer was).
click() {
    point "$1" "$2"
    xdotool sleep 0.2 click 1
}

# Device pixels of a length in the program's logical pixels, at the session's scale.
scaled() {
    awk -v n="$1" -v s="$session_scale" 'BEGIN { printf "%d", n * s + (n >= 0 ? 0.5 : -0.5) }'
}
