#!/usr/bin/env bash
# Builds the command-line runner's benchmark for Windows and runs it under
# Wine in its own prefix with a private Xvfb, printing the figures.
#   bench/run-runner-bench.sh [systems, default 40] [side by side, default 8] [log lines, default 20000]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"
run_bench "$repo" tarsel_runner_bench "${1:-40}" "${2:-8}" "${3:-20000}"
