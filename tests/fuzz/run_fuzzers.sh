#!/bin/bash
# Runs every fuzz target of a fuzz build for a while, all at once, each on its seed
# corpus (which keeps what the run finds), and reports each target's executions.
# Fails when any target finds a crash, a leak, a time-out or exhausted memory; the
# input that did it is left in BUILD/fuzz-findings/. The targets are those of
# tests/fuzz/targets.cmake, as the build listed them.
#
#   run_fuzzers.sh BUILD SECONDS
set -uo pipefail
build=${1:?usage: run_fuzzers.sh BUILD SECONDS}
seconds=${2:?usage: run_fuzzers.sh BUILD SECONDS}
list="$build/tests/fuzz/targets.txt"
if [ ! -f "$list" ]; then
  echo "run_fuzzers.sh: no $list; configure $build with -DVELLAMOR_FUZZ=ON" >&2
  exit 2
fi
targets=$(cat "$list")
findings="$build/fuzz-findings"
logs="$build/fuzz-logs"
mkdir -p "$findings" "$logs"

here=$(dirname "$0")
for target in $targets; do
  dict=()
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  mkdir -p "$build/corpus/$target"  # a target without seeds starts from nothing
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$findings/$target-" \
    "$build/corpus/$target" >"$logs/$target.log" 2>&1 </dev/null &
done
wait

passed=0
failed=0
for target in $targets; do
  log="$logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if grep -q "^Done [0-9]* runs" "$log" && ! grep -qE "ERROR: (libFuzzer|AddressSanitizer)|SUMMARY:" "$log"; then
    echo "$target: ${runs:-?} runs in $seconds s"
    passed=$((passed + 1))
  else
    echo "$target: FAILED (log $log)"
    grep -E "ERROR|SUMMARY|broken invariant|Test unit written" "$log" | head -20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
