#!/usr/bin/env bash
# Builds the message pane's benchmark for Windows and runs it under Wine in
# its own prefix with a private Xvfb, printing the figures: the real
# Utilities window on logs of each line count (one write a line), and side
# by side a bare edit control and a bare rich edit control of the pane's
# size given the same lines: processor time, its growth with the lines, the
# worst answer and the delay of the last line.
#   bench/run-pane-bench.sh [line counts, default 5000,20000] [silent seconds, default 30]
#                           [lines a second, default 2000; 0: as fast as the program writes]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"
cd "$repo"
run_bench "$repo" tarsel_pane_bench "${1:-5000,20000}" "${2:-30}" "${3:-2000}"
