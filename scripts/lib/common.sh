# Shared by the scripts: packages, the Wine prefix, Xvfb and wineserver.
# Sourced, not run. Expects $repo to be the repository root.

# Debian/Ubuntu packages the build, the demo and the tests need.
# Arial-metric fonts: without them Wine substitutes wider ones and clips texts.
TARSEL_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix wine wine64 xvfb x11-utils imagemagick googletest fonts-liberation fonts-wine nsis)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are missing (nothing when all are there).
ensure_packages() {
  local missing=()
  for p in "${TARSEL_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} = 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Starts a private Xvfb on a free display; sets DISPLAY and XVFB_PID.
# Optional: the screen size (default 1024x768).
start_xvfb() {
  local n size=${1:-1024x768}
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "Could not start Xvfb" >&2
  return 1
}

# Makes $WINEPREFIX ready (created on first use) and keeps one wineserver
# alive for the run; sets WINESERVER_PID.
# Optional: the screen DPI of the prefix (96 is 100 %, 144 is 150 %; set
# only when given, the prefix keeps it) and the size of its desktop (default
# 1024x768).
start_wine() {
  local dpi=${1:-} size=${2:-1024x768} created=0
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine takes its Windows locale from the Unix one: C.UTF-8, present on every
  # Debian and Ubuntu machine, gives English (United States) with the Western
  # ANSI code page 1252, so that Cyrillic, Greek or Japanese names are the
  # characters that do not fit it, as on a Western PC.
  export LC_ALL=C.UTF-8
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Every program runs in one virtual desktop: windows get drawn frames, and
    # hiding a window does not wait for a window manager that Xvfb lacks.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wineserver -w
    created=1
  fi
  wineserver -f -p >/dev/null 2>&1 &
  WINESERVER_PID=$!
  if [ "$created" = 1 ] || [ "$size" != 1024x768 ]; then
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f >/dev/null 2>&1
  fi
  if [ -n "$dpi" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  fi
  # Open the shared desktop now, with no output of ours: a desktop started by
  # a test program would inherit the test's output pipe and hold it open.
  wine explorer "/desktop=Default,$size" >/dev/null 2>&1 </dev/null &
  DESKTOP_PID=$!
  sleep 2
}

# Ends what start_wine started, by its process ids.
stop_wine() {
  if [ -n "${DESKTOP_PID:-}" ]; then
    kill "$DESKTOP_PID" 2>/dev/null || true
    DESKTOP_PID=
  fi
  if [ -n "${WINESERVER_PID:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    kill "$WINESERVER_PID" 2>/dev/null || true
    wait "$WINESERVER_PID" 2>/dev/null || true
    WINESERVER_PID=
  fi
}

# Ends what start_wine and start_xvfb started, by their process ids.
stop_wine_and_xvfb() {
  stop_wine
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# Builds the benchmark program <target> for Windows and runs it, in its own
# folder, under Wine in the benchmarks' prefix with a private Xvfb, printing
# its figures; the arguments after the target are the program's.
#   run_bench <repository root> <target> [arguments...]
run_bench() {
  local root=$1 target=$2
  shift 2
  ensure_packages
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw --target "$target"
  export WINEPREFIX="$root/build/bench-prefix"
  start_xvfb
  trap stop_wine_and_xvfb EXIT
  start_wine
  cd "$root/build/mingw/bench"
  wine "./$target.exe" "$@"
}
