#!/usr/bin/env bash
# Runs a command in the Wine environment of a Windows build directory:
#
#     scripts/wine-env.sh BUILD_DIR COMMAND [ARGUMENT...]
#
# The prefix BUILD_DIR/wineprefix is created on first use and kept, since a new one takes
# about 15 s and a start in an existing one a fraction of a second. The command runs under
# its own Xvfb display with one persistent wine server and one desktop, which are stopped
# when it ends, so that every program it starts finds them running and no stale server is
# left for the next run. The command's exit status is the script's. One run at a time per
# build directory: a run stops any wine server still serving its prefix.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR COMMAND [ARGUMENT...]" >&2
    exit 2
fi
build="$(mkdir -p "$1" && cd "$1" && pwd)"
shift

export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and asking for them stalls the setup.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -z "${KALVINTY_WINE_DISPLAY:-}" ]; then
    export KALVINTY_WINE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$@"
fi

# A server left behind by an interrupted run would serve this prefix with a dead display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

ready="$WINEPREFIX/.kalvinty-ready"
if [ ! -e "$ready" ]; then
    rm -rf "$WINEPREFIX"
    started=$SECONDS
    wine wineboot --init >/dev/null 2>&1
    # Without a window manager, an X11 window that Wine lets it manage makes every
    # DestroyWindow wait 2 s for an answer that never comes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$ready"
    echo "wine-env: created $WINEPREFIX in $((SECONDS - started)) s" >&2
fi

wineserver -p
wine cmd /c exit >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null || true' EXIT
# Wine ends its desktop process (explorer.exe) a few seconds after the last program on the
# desktop has ended, and every window test after that pays about a second to start a new
# one: a command prompt reading from a pipe that stays open until this script ends keeps
# the desktop for the whole run, whatever pause the commands leave between their programs.
exec 3> >(wine cmd >/dev/null 2>&1)
status=0
"$@" 3>&- || status=$?
exit $status
