#!/usr/bin/env bash
# Builds the operation worker's benchmark for Windows and runs it under Wine
# in its own prefix with a private Xvfb, printing the figures.
#   bench/run-bench.sh [idle seconds, default 30] [runs, default 20]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"
run_bench "$repo" tarsel_operation_bench "${1:-30}" "${2:-20}"
