#!/usr/bin/env bash
# Native Linux build of the plain logic with AddressSanitizer and UBSan:
# builds and runs the unit tests, then fuzzes the configuration reader for a
# bounded time. Fails on any test failure or fuzzer finding.
#
# FUZZ_SECONDS sets the fuzzing time (default 60).
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

fuzz_seconds="${FUZZ_SECONDS:-60}"

cmake --preset native-sanitize
cmake --build --preset native-sanitize
ctest --preset native-sanitize

build_dir="$repo_root/build/native"
fuzzer="$build_dir/fuzz/catalogue_fuzzer"
corpus="$build_dir/fuzz/catalogue-corpus"
artifacts="$build_dir/fuzz/catalogue-findings"
log="$build_dir/fuzz/catalogue-fuzz.log"

# The fuzzer adds what it finds to its corpus: work on a copy of the seeds.
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$repo_root"/fuzz/corpus/* "$corpus"/

echo "Fuzzing the configuration reader for ${fuzz_seconds} s"
status=0
"$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
seconds="$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log" | tail -n 1)"
echo "Fuzzer executions: ${executions:-unknown} in ${fuzz_seconds} s (slowest input ${seconds:-?} s)"

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  tail -n 60 "$log"
  echo "The fuzzer found a problem (exit status $status); inputs kept in $artifacts" >&2
  exit 1
fi
echo "Fuzzer: no findings"
