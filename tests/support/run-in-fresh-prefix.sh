#!/usr/bin/env bash
# Runs a Windows program (a test) in a fresh Wine prefix of its own, whose
# screen has the given DPI and whose desktop the given size, and returns the
# program's exit status. Uses the display of the caller, or a private Xvfb
# when there is none. The prefix is removed after a passing run and kept
# after a failing one, to look into.
#
# usage: run-in-fresh-prefix.sh <prefix directory> <dpi> <desktop size> <program> [arguments...]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$repo/scripts/lib/common.sh"

if [ $# -lt 4 ]; then
  echo "usage: $0 <prefix directory> <dpi> <desktop size> <program> [arguments...]" >&2
  exit 2
fi
export WINEPREFIX=$1
dpi=$2
size=$3
shift 3

rm -rf "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then start_xvfb "$size"; fi
trap stop_wine_and_xvfb EXIT
start_wine "$dpi" "$size"

status=0
wine "$@" || status=$?
stop_wine_and_xvfb
trap - EXIT
if [ "$status" = 0 ]; then rm -rf "$WINEPREFIX"; fi
exit "$status"
