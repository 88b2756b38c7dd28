#!/usr/bin/env bash
# Sets up, builds and starts Kalvinty on Linux. The birth data is kept in the current
# directory, so the program starts in the directory this script is called from.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup-debian.sh"
cmake --preset default -S "$top" >/dev/null
cmake --build "$top/build/default" --target kalvinty
exec "$top/build/default/ui/kalvinty"
