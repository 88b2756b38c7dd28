#!/usr/bin/env bash
# The real program on a real desktop, as a user meets it: it starts, "Licz kalvint" draws
# the chart, "O Programie" shows the About box, a click on the title bar's maximise button
# (where the title bar has one) leaves the dialog and the About box at their size, running,
# and "Koniec" closes the program, which saves the birth data. Each step is read off a
# screenshot of the display. On X11 (openbox) also the window manager's hints of both
# windows, and the window's icon as panels get it. The chart's grid lines are as wide as the
# scale makes a line, and its strip as high (CHART_PROBE reads them).
#
#     real_screen_test.sh openbox|weston PROGRAM SCREEN_PROBE CHART_PROBE WORK_DIR [SCALE]
set -euo pipefail
desktop="$1" program="$2" probe_program="$3" chart_probe="$4" work="$5" scale="${6:-1}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/desktop/desktop_session.sh
source "$here/desktop_session.sh" "$work" "$probe_program"

layout="$(probe layout)"
# control_rect DIALOG ID: the control's "x y w h" in logical pixels; control_at DIALOG N
# the same of the template's N-th control, counted from 0.
control_rect() {
    awk -v d="$1" -v c="$2" '$1 == "control" && $2 == d && $4 == c { print $5, $6, $7, $8; exit }' \
        <<<"$layout"
}
control_at() {
    awk -v d="$1" -v n="$2" '$1 == "control" && $2 == d && $3 == n { print $5, $6, $7, $8; exit }' \
        <<<"$layout"
}
dialog_size() {
    awk -v d="$1" '$1 == "dialog" && $2 == d { print $3, $4; exit }' <<<"$layout"
}
main=102 about=100

# chart_now NAME: reads the chart off a new screenshot: "X Y W H curves|blank".
chart_now() {
    shot "$1"
    probe chart "$session_work/$1.png"
}

# The dialog's client area on the screen, from where its chart's frame shows.
locate_dialog() {
    local chart x y w h state cx cy cw ch dw dh
    chart="$(chart_now "$1")" || fail "$2: no chart on the screen ($1.png)"
    read -r _ x y w h state <<<"$chart"
    read -r cx cy cw ch <<<"$(control_rect $main 1012)"
    read -r dw dh <<<"$(dialog_size $main)"
    # The frame's inside starts two pixels into the control: its sunken edge, its border.
    dialog_x=$((x - $(scaled $((cx + 2)))))
    dialog_y=$((y - $(scaled $((cy + 2)))))
    dialog_w=$(scaled "$dw")
    dialog_h=$(scaled "$dh")
    chart_rect="$x $y $w $h"
    chart_state="$state"
    # Its size is the control's less its frame, at the screen's scale.
    local want_w want_h
    want_w=$(scaled $((cw - 4)))
    want_h=$(scaled $((ch - 4)))
    if ((w < want_w - 3 || w > want_w + 3 || h < want_h - 3 || h > want_h + 3)); then
        fail "$2: the chart is $w x $h, not $want_w x $want_h ($1.png)"
    fi
}

# click_control DIALOG_X DIALOG_Y DIALOG ID: clicks the middle of a control.
click_control() {
    local x y
    read -r x y <<<"$(control_middle "$@")"
    click "$x" "$y"
}

field_ink() {
    local x y w h
    read -r x y w h <<<"$(control_rect $main "$1")"
    probe ink "$session_work/$2.png" $((dialog_x + $(scaled $((x + 3))))) \
        $((dialog_y + $(scaled $((y + 3))))) "$(scaled $((w - 6)))" "$(scaled $((h - 6)))" |
        awk '{ print $2 }'
}

# maximise_button X Y W: the middle of the maximise button of the title bar over a client
# area at X, Y, W wide, as the desktop draws it, or nothing where it draws none. Openbox's
# theme puts its buttons at the right end of a 20-pixel title bar, close rightmost and
# maximise next; Qt's own title bar on Wayland (Qt 6.4) is 30 pixels high over a frame of
# 3, with 18-pixel buttons 5 apart and 8 from the right.
maximise_button() {
    case "$desktop" in
    openbox) echo $(($1 + $3 - 27)) $(($2 - 10)) ;;
    weston) echo $(($1 + $3 + 3 - 8 - 18 - 5 - 9)) $(($2 - 30 + 6 + 9)) ;;
    esac
}

# control_middle DIALOG_X DIALOG_Y DIALOG ID: where the middle of a control is on the screen.
control_middle() {
    local x y w h
    read -r x y w h <<<"$(control_rect "$3" "$4")"
    echo $(($1 + $(scaled $((x + w / 2))))) $(($2 + $(scaled $((y + h / 2)))))
}

# press_maximise NAME X Y W HOVER_X HOVER_Y: clicks the maximise button where one is drawn
# (dark pixels in the button's square), then lets the pointer rest on a push button of the
# window, which paints it anew, and checks that the program still runs.
press_maximise() {
    local bx by ink
    read -r bx by <<<"$(maximise_button "$2" "$3" "$4")"
    shot "$1-before"
    ink="$(probe ink "$session_work/$1-before.png" $((bx - 6)) $((by - 6)) 12 12 | awk '{ print $2 }')"
    [ "$ink" -gt 3 ] || fail "$1: no maximise button drawn at $bx, $by ($1-before.png)"
    click "$bx" "$by"
    sleep 0.3
    click "$bx" "$by"
    # A compositor that ends the connection does so at the window's next frame, which the
    # pointer on a button brings.
    point "$5" "$6"
    sleep 1.5
    program_runs || fail "$1: the program ended after a click on maximise: $(cat "$session_work/program.err")"
}

echo "== $desktop at scale $scale"
start_desktop "$desktop"
start_program "$program" "$scale"

# Start: the dialog shows, its chart empty.
for ((i = 0; i < 300; i++)); do
    program_runs || fail "the program ended at start: $(cat "$session_work/program.err")"
    if chart_now start >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
locate_dialog start "start"
[ "$chart_state" = blank ] || fail "start: the chart is not empty (start.png)"
echo "start: the dialog at $dialog_x, $dialog_y, $dialog_w x $dialog_h, its chart empty"

# Compute: the worked example typed into the fields from the first on, then a click on
# "Licz kalvint".
count_before="$(field_ink 1008 start)"
click_control "$dialog_x" "$dialog_y" $main 1000
xdotool key --delay 40 ctrl+a
xdotool type --delay 40 7
for value in 5 1975 14 5 3 2001; do
    xdotool key --delay 40 Tab
    xdotool type --delay 40 "$value"
done
click_control "$dialog_x" "$dialog_y" $main 1009
for ((i = 0; i < 100; i++)); do
    chart="$(chart_now compute)" || true
    [[ "$chart" == *curves ]] && break
    sleep 0.1
done
[[ "${chart:-}" == *curves ]] || fail "compute: no curves on the chart (compute.png)"
count_after="$(field_ink 1008 compute)"
((count_after > count_before)) ||
    fail "compute: the count field shows no more than its 0 ($count_before, $count_after dark pixels)"
echo "compute: the chart shows the curves, the count field its number"

# The lengths of a line and of the legend's strip at the scale are the tests' table's
# (tests/common/scaled_chart.h), which the probe reads.
"$chart_probe" "$session_work/compute.png" "$scale" >"$session_work/grid.txt" ||
    fail "compute: the chart's lines at scale $scale: $(cat "$session_work/grid.txt")"
read -r _ line_width strip < <(grep '^lengths ' "$session_work/grid.txt")
echo "grid: every line $line_width pixels wide, the target's double, the strip $strip high"

# On X11 the window manager knows the dialog cannot be maximised, and the window's icon
# reads on dark and light panels at every size the window hands over.
if [ "$desktop" = openbox ]; then
    window="$(wait_window 'Kalvinty 1.0' "$program_pid")" || fail "no X window named Kalvinty 1.0"
    hints="$(xprop -id "$window" WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS)"
    echo "$hints" >"$session_work/hints.txt"
    min="$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")"
    max="$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")"
    if [ -z "$min" ] || [ "$min" != "$max" ]; then
        fail "the size hints are not fixed: min $min, max $max"
    fi
    ! grep -q MAXIMIZE <<<"$hints" || fail "the window manager may maximise the dialog: $hints"
    motif="$(sed -n 's/^_MOTIF_WM_HINTS[^=]*= //p' <<<"$hints")"
    IFS=', ' read -r _ functions decorations _ <<<"$motif"
    (((functions & 0x10) == 0 && (decorations & 0x40) == 0)) ||
        fail "the Motif hints offer a maximise: $motif"
    echo "hints: a fixed size, no maximise"
    # As numbers: xprop draws an icon in letters unless told its format.
    xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON \
        >"$session_work/icon.xprop"
    probe window-icon <"$session_work/icon.xprop" >"$session_work/icon.txt" ||
        fail "the window's icon does not read on every panel: $(cat "$session_work/icon.txt")"
    echo "icon: the window's icon reads on dark and light panels at every size"
fi

# Maximise: the title bar's button leaves the dialog where and as it was, and running.
read -r hover_x hover_y <<<"$(control_middle "$dialog_x" "$dialog_y" $main 2)"
press_maximise maximise "$dialog_x" "$dialog_y" "$dialog_w" "$hover_x" "$hover_y"
if [ "$desktop" = openbox ]; then
    # Openbox maximises a window whose title bar is double-clicked.
    read -r bx by <<<"$(maximise_button "$dialog_x" "$dialog_y" "$dialog_w")"
    point $((dialog_x + dialog_w / 2)) "$by"
    xdotool click --repeat 2 --delay 100 1
    sleep 1
    ! xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED || fail "openbox maximised the dialog"
fi
program_runs || fail "maximise: the program ended: $(cat "$session_work/program.err")"
before="$chart_rect"
locate_dialog maximise "maximise"
[ "$chart_rect" = "$before" ] || fail "maximise: the chart moved or changed size: $before, now $chart_rect"
[ "$chart_state" = curves ] || fail "maximise: the chart lost its curves (maximise.png)"
echo "maximise: the dialog stays at $chart_rect, running"

# About: the box shows the program's icon; its maximise button leaves it as it was; Escape
# closes it.
click_control "$dialog_x" "$dialog_y" $main 1011
for ((i = 0; i < 100; i++)); do
    shot about
    icon="$(probe icon "$session_work/about.png" "$scale")" && break
    sleep 0.1
done
[ -n "${icon:-}" ] || fail "about: no About box with the program's icon (about.png)"
read -r _ ix iy _ <<<"$icon"
read -r icx icy _ _ <<<"$(control_at $about 0)"
read -r aw _ <<<"$(dialog_size $about)"
about_x=$((ix - $(scaled "$icx")))
about_y=$((iy - $(scaled "$icy")))
echo "about: the box at $about_x, $about_y with its icon"
read -r hover_x hover_y <<<"$(control_middle "$about_x" "$about_y" $about 1)"
press_maximise about-maximise "$about_x" "$about_y" "$(scaled "$aw")" "$hover_x" "$hover_y"
shot about-after
[ "$(probe icon "$session_work/about-after.png" "$scale")" = "$icon" ] ||
    fail "about: the box moved or changed after maximise (about-after.png)"
echo "about: the box stays where it was after maximise, running"
xdotool key Escape
for ((i = 0; i < 100; i++)); do
    shot about-closed
    probe icon "$session_work/about-closed.png" "$scale" >/dev/null || break
    sleep 0.1
done
! probe icon "$session_work/about-closed.png" "$scale" >/dev/null ||
    fail "about: Escape did not close the box (about-closed.png)"
locate_dialog about-closed "about closed"
echo "about: Escape closes it"

# Close: "Koniec" ends the program, which saves the birth data typed and counted.
click_control "$dialog_x" "$dialog_y" $main 2
wait_end 10 || fail "close: the program still runs 10 s after Koniec"
reap
[ "$status" -eq 0 ] || fail "close: the program exited with $status: $(cat "$session_work/program.err")"
[ "$(cat "$session_work/run/kalvint.txt")" = $'7\n5\n1975\n14' ] ||
    fail "close: kalvint.txt holds $(cat "$session_work/run/kalvint.txt")"
sleep 0.5
! chart_now closed >/dev/null 2>&1 || fail "close: the dialog is still on the screen (closed.png)"
echo "close: Koniec ends the program, which saved the birth data"
echo "real screen on $desktop: OK"
