#!/usr/bin/env bash
# The running program as a screen reader meets it on a desktop: on its own session bus with
# the accessibility bus that desktops start, the program (with Qt's accessibility on, as a
# running screen reader turns it on) announces its fields, the count as read-only and not
# editable, and each field's labels (screen_reader.py reads them through AT-SPI).
#
#     screen_reader_test.sh PROGRAM SCREEN_PROBE PYTHON WORK_DIR
set -euo pipefail
program="$1" probe_program="$2" python="$3" work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ -z "${KALVINTY_SESSION_BUS:-}" ]; then
    export KALVINTY_SESSION_BUS=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
# shellcheck source=tests/desktop/desktop_session.sh
source "$here/desktop_session.sh" "$work" "$probe_program"

start_desktop openbox
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$session_work/atspi.log" 2>&1 &
session_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$program"
wait_window 'Kalvinty 1.0' "$program_pid" >/dev/null || fail "the dialog does not show"
"$python" "$here/screen_reader.py" | tee "$session_work/heard.txt" ||
    fail "the screen reader hears the dialog otherwise: $(grep FAIL "$session_work/heard.txt")"
echo "screen reader: OK"
