#!/usr/bin/env bash
# Builds the operation worker's benchmark for Windows and runs it under Wine
# in its own prefix with a private Xvfb, printing the figures.
#   bench/run-bench.sh [idle seconds, default 30] [runs, default 20]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"

cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tarsel_operation_bench

export WINEPREFIX="$repo/build/bench-prefix"
start_xvfb
trap stop_wine_and_xvfb EXIT
start_wine
wine "$repo/build/mingw/bench/tarsel_operation_bench.exe" "${1:-30}" "${2:-20}"
