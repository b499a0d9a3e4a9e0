#!/usr/bin/env bash
# Sets up everything (packages, build, a Wine prefix with the demo install
# tree) and runs the Tarsel Install Utility on it.
#
# With a display ($DISPLAY set) the program opens for you to use, with the
# sample NFS server running. Without one it runs under a private Xvfb, tours
# the windows and saves a screenshot of each under build/screenshots/.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"

ensure_packages
cd "$repo"
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target TarselInstallUtility DemoTour tarsel_idle_process demo_extras

export WINEPREFIX="$repo/build/demo-prefix"
headless=0
if [ -z "${DISPLAY:-}" ]; then headless=1; start_xvfb; fi
trap stop_wine_and_xvfb EXIT
start_wine

# The demo tree: program and its configuration in C:\tarsel-demo, the install
# source beside it, the installed systems in C:\oxa.
drive="$WINEPREFIX/drive_c"
demo="$drive/tarsel-demo"
rm -rf "$demo" "$drive/oxa"
mkdir -p "$demo/nfs" "$demo/shots"
cp build/mingw/TarselInstallUtility.exe build/mingw/demo/DemoTour.exe "$demo/"
cp build/mingw/tests/support/tarsel_idle_process.exe "$demo/nfs/Nfs_serv.exe"
[ -d demo/install4400 ] && cp -r demo/install4400 "$demo/install4400"
[ -d demo/oxa ] && cp -r demo/oxa "$drive/oxa"
[ -d build/mingw/demo/programs ] && cp -r build/mingw/demo/programs "$demo/programs"
ini="$demo/TarselInstallUtility.ini"
[ -f demo/TarselInstallUtility.ini ] && cp demo/TarselInstallUtility.ini "$ini"
grep -q '^\[SAVED_SOURCE_PATH\]' "$ini" 2>/dev/null \
  || printf '\r\n[SAVED_SOURCE_PATH]\r\nSource=C:\\tarsel-demo\\install4400\r\n' >>"$ini"
[ -x demo/prepare.sh ] && demo/prepare.sh "$WINEPREFIX"

if [ "$headless" = 0 ]; then
  echo "Starting the sample NFS server and the program (close its main window to end)."
  wine 'C:\tarsel-demo\nfs\Nfs_serv.exe' &
  server=$!
  wine 'C:\tarsel-demo\TarselInstallUtility.exe' || true
  kill "$server" 2>/dev/null || true
  exit 0
fi

shots="$repo/build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"
wine explorer /desktop=tarsel,1024x768 'C:\tarsel-demo\DemoTour.exe' \
  'C:\tarsel-demo\TarselInstallUtility.exe' 'C:\tarsel-demo\nfs\Nfs_serv.exe' 'C:\tarsel-demo\shots' &
tour=$!

# Take a screenshot whenever the tour asks for one.
deadline=$((SECONDS + 600))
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
echo "Screenshots of the demo are in $shots"
