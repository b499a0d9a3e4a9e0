#!/usr/bin/env bash
# Builds the message pane's benchmark for Windows and runs it under Wine in
# its own prefix with a private Xvfb, printing the figures.
#   bench/run-pane-bench.sh [line counts, default 5000,20000] [silent seconds, default 30]
#                           [lines a second, default 2000; 0: as fast as the program writes]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"

ensure_packages
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tarsel_pane_bench

export WINEPREFIX="$repo/build/bench-prefix"
start_xvfb
trap stop_wine_and_xvfb EXIT
start_wine
cd "$repo/build/mingw/bench"
wine ./tarsel_pane_bench.exe "${1:-5000,20000}" "${2:-30}" "${3:-2000}"
