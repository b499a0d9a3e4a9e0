#!/usr/bin/env bash
# Builds the command-line runner's benchmark for Windows and runs it under
# Wine in its own prefix with a private Xvfb, printing the figures.
#   bench/run-runner-bench.sh [systems, default 40] [side by side, default 8] [log lines, default 20000]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"

ensure_packages
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tarsel_runner_bench

export WINEPREFIX="$repo/build/bench-prefix"
start_xvfb
trap stop_wine_and_xvfb EXIT
start_wine
cd "$repo/build/mingw/bench"
wine ./tarsel_runner_bench.exe "${1:-40}" "${2:-8}" "${3:-20000}"
