#!/usr/bin/env bash
# Sets up everything (packages, build, a Wine prefix with the demo install
# tree) and runs the Tarsel Install Utility on it.
#
# With a display ($DISPLAY set) the program opens for you to use, with the
# sample NFS server running. Without one it runs under a private Xvfb, tours
# the windows and saves a screenshot of each under build/screenshots/, once at
# 100 % (96 DPI) and once more at 150 % (144 DPI) in build/screenshots/150-percent/.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"

ensure_packages
cd "$repo"
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target TarselInstallUtility DemoTour tarsel_idle_process demo_extras

export WINEPREFIX="$repo/build/demo-prefix"
drive="$WINEPREFIX/drive_c"
demo="$drive/tarsel-demo"

# The demo tree: program and its configuration in C:\tarsel-demo, the install
# source beside it, the installed systems in C:\oxa. Laid out afresh for each
# run of the program, so every tour starts from the same state: removing
# C:\tarsel-demo also removes the run history beside the program
# (C:\tarsel-demo\history), so the history window ends the tour with this
# tour's runs only.
lay_out_demo_tree() {
  rm -rf "$demo" "$drive/oxa"
  mkdir -p "$demo/nfs" "$demo/shots"
  cp build/mingw/TarselInstallUtility.exe build/mingw/demo/DemoTour.exe "$demo/"
  cp build/mingw/tests/support/tarsel_idle_process.exe "$demo/nfs/Nfs_serv.exe"
  [ -d demo/install4400 ] && cp -r demo/install4400 "$demo/install4400"
  [ -d demo/oxa ] && cp -r demo/oxa "$drive/oxa"
  [ -d build/mingw/demo/programs ] && cp -r build/mingw/demo/programs "$demo/programs"
  local ini="$demo/TarselInstallUtility.ini"
  [ -f demo/TarselInstallUtility.ini ] && cp demo/TarselInstallUtility.ini "$ini"
  grep -q '^\[SAVED_SOURCE_PATH\]' "$ini" 2>/dev/null \
    || printf '\r\n[SAVED_SOURCE_PATH]\r\nSource=C:\\tarsel-demo\\install4400\r\n' >>"$ini"
  [ -x demo/prepare.sh ] && demo/prepare.sh "$WINEPREFIX"
  return 0
}

if [ -n "${DISPLAY:-}" ]; then
  trap stop_wine_and_xvfb EXIT
  start_wine 96
  lay_out_demo_tree
  echo "Starting the sample NFS server and the program (close its main window to end)."
  wine 'C:\tarsel-demo\nfs\Nfs_serv.exe' &
  server=$!
  wine 'C:\tarsel-demo\TarselInstallUtility.exe' || true
  kill "$server" 2>/dev/null || true
  exit 0
fi

# Runs the tour in a Wine desktop of the given size and saves its
# screenshots in the given folder.
take_tour() {
  local shots=$1 size=$2
  rm -rf "$shots"
  mkdir -p "$shots"
  lay_out_demo_tree
  wine explorer "/desktop=tarsel,$size" 'C:\tarsel-demo\DemoTour.exe' \
    'C:\tarsel-demo\TarselInstallUtility.exe' 'C:\tarsel-demo\nfs\Nfs_serv.exe' 'C:\tarsel-demo\shots' &
  local tour=$!

  # Take a screenshot whenever the tour asks for one.
  local deadline=$((SECONDS + 600)) request name desktop
  while [ ! -f "$demo/shots/tour.end" ] && [ $SECONDS -lt $deadline ]; do
    for request in "$demo"/shots/*.request; do
      [ -e "$request" ] || continue
      name=$(basename "$request" .request)
      desktop=$(xwininfo -root -tree | awk '/"tarsel - Wine desktop"/ {print $1; exit}')
      import -window "${desktop:-root}" "$shots/$name.png" 2>/dev/null || true
      rm -f "$request"
      touch "$demo/shots/$name.done"
      echo "  $shots/$name.png"
    done
    sleep 0.2
  done
  # Operation programs outlive the window (one of the demo's never answers):
  # end everything still running in the demo's prefix.
  wineserver -k >/dev/null 2>&1 || true
  wait "$tour" 2>/dev/null || true
}

# A screen large enough for the desktop at 150 %.
start_xvfb 1600x1200
trap stop_wine_and_xvfb EXIT
shots="$repo/build/screenshots"

echo "Tour at 100 % (96 DPI):"
start_wine 96
take_tour "$shots" 1024x768
stop_wine

echo "Tour at 150 % (144 DPI):"
start_wine 144 1536x1152
take_tour "$shots/150-percent" 1536x1152
echo "Screenshots of the demo are in $shots (100 %) and $shots/150-percent (150 %)"
