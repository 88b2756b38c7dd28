#!/usr/bin/env bash
# The real program on an X server at the scale factors that users set (QT_SCALE_FACTOR,
# Qt's X11 plugin; ctest runs this under xvfb-run with a screen wide enough for the dialog
# at 2): the target date typed, "Licz kalvint" pressed from the keyboard, and the chart read
# off a screenshot of the whole display. At each factor all 39 grid lines must be as wide as
# the factor makes a line and the target day's line twice that, a blank row must part the
# day labels from the legend, and the legend must end inside the frame
# (kalvinty_chart_probe).
#
#     scaled_screen_test.sh PROGRAM PROBE WORK_DIR
set -euo pipefail
program="$(realpath "$1")" probe="$(realpath "$2")" work="$3"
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

# The factors; the probe checks each at the lengths of the tests' table
# (tests/common/scaled_chart.h).
for scale in 1 1.25 1.5 2; do
    dir="$work/$scale"
    mkdir "$dir"
    printf '7\n5\n1975\n14' >"$dir/kalvint.txt"
    start_in "$dir" "$dir/stderr" env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program"
    dialog="$(wait_window "$caption" "$program_pid")"
    # From the birth day, which has the focus, to the target day; the target 5.3.2001, and
    # Enter on "Licz kalvint", next in the tab order.
    press "$dialog" --delay 20 Tab Tab Tab Tab
    type_fields 5 3 2001
    xdotool key Return
    # The chart shows once the program has drawn it and the X server has it.
    found=""
    for ((i = 0; i < 50; i++)); do
        sleep 0.1
        import -window root "$dir/screen.png"
        if "$probe" "$dir/screen.png" "$scale" >"$dir/probe.txt"; then
            found=yes
            break
        fi
    done
    sed "s/^/$scale: /" "$dir/probe.txt"
    [ -n "$found" ] || fail "at $scale: $(grep -m 1 -E '^(fault|no chart)' "$dir/probe.txt") ($dir/screen.png)"
    kill -TERM "$program_pid"
    reap
    [ "$status" -eq 0 ] || fail "at $scale: the program exited with status $status"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "every factor: the grid lines of the factor's width, the target's twice it, the strip's texts apart, the legend inside the frame"
