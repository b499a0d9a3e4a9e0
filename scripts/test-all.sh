#!/usr/bin/env bash
# Runs every test: installs what is missing, builds for Windows, runs the
# window and unit tests under Wine in a fresh prefix with a private Xvfb and
# wineserver (among them: the zip and the installer are made and tried in a
# fresh prefix of their own, the display tests run in one set to 150 %, the
# test that every static text fits its control in prefixes at 100 % and 150 %), then
# the native build with the sanitizers and the fuzzer.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/scripts/lib/common.sh"

ensure_packages clang-14 libclang-rt-14-dev
cd "$repo"

# A fresh Windows environment for every run: C:\oxa and the rest start empty.
export WINEPREFIX="$repo/build/test-prefix"
rm -rf "$WINEPREFIX"
start_xvfb
trap stop_wine_and_xvfb EXIT
start_wine

cmake --preset mingw
cmake --build --preset mingw
ctest --preset mingw
echo "Packages:" build/mingw/TarselInstallUtility-*-win64.zip build/mingw/TarselInstallUtility-*-win64-setup.exe

stop_wine_and_xvfb
trap - EXIT

"$repo/scripts/test-native.sh"
echo "All tests passed."
