#!/usr/bin/env bash
# Sets up, builds and starts Kalvinty on Linux: the build tools and Qt alone, no test tools.
# The birth data is kept in the current directory, so the program starts in the directory
# this script is called from.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup-debian.sh" run
cmake --preset run -S "$top" >/dev/null
cmake --build "$top/build/run" --target kalvinty
exec "$top/build/run/ui/kalvinty"
