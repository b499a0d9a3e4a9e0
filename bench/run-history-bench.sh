#!/usr/bin/env bash
# Builds the history window's benchmark for Windows and runs it under Wine in
# its own prefix with a private Xvfb, printing the figures.
#   bench/run-history-bench.sh [runs in the file, default 100000] [openings, default 5]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"
run_bench "$repo" tarsel_history_bench "${1:-100000}" "${2:-5}"
