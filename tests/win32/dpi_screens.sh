#!/usr/bin/env bash
# Runs the screen test of the real program (kalvinty_dpi_screen_tests.exe) at each screen
# resolution that Windows users set, 96, 120, 144, 168 and 192 dpi: in a Wine prefix of
# its own, so that no other test sees the resolution change, on an X server of its own wide
# enough for the dialog at 192 dpi. Wine reads the resolution from HKCU\Control
# Panel\Desktop\LogPixels when its server starts, so the server starts again for each.
#
#     dpi_screens.sh TEST_PROGRAM PREFIX
set -euo pipefail
test_program="$1"
export WINEPREFIX="$2"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ -z "${KALVINTY_DPI_DISPLAY:-}" ]; then
    export KALVINTY_DPI_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 2000x1200x24 -noreset" bash "$0" "$@"
fi

wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null || true' EXIT

# A new prefix takes a while; it is kept for the next run, as scripts/wine-env.sh keeps its
# own. Without a window manager, a window that Wine lets one manage makes every
# DestroyWindow wait 2 s.
ready="$WINEPREFIX/.kalvinty-ready"
if [ ! -e "$ready" ]; then
    rm -rf "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$ready"
fi

failures=0
for dpi in 96 120 144 168 192; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1
    echo "== $dpi dpi"
    KALVINTY_SCREEN_DPI="$dpi" wine "$test_program" || failures=$((failures + 1))
done
if [ "$failures" -gt 0 ]; then
    echo "$failures resolutions failed" >&2
    exit 1
fi
