#!/usr/bin/env bash
# Measures the time from launching vellamor to its mode menu under Xvfb: each run
# starts the program through vellamor-x-tool, which reads the window's pixels every
# millisecond and reports when the window mapped and when the menu's blue showed.
#
# Usage: measure_startup.sh [path-to-vellamor] [runs]   (default: build/vellamor, 10)
# vellamor-x-tool is taken from beside the program (a build with VELLAMOR_TESTS=ON),
# or from VELLAMOR_X_TOOL.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/vellamor}")
runs=${2:-10}
tool=${VELLAMOR_X_TOOL:-$(dirname "$binary")/vellamor-x-tool}
[[ -x $binary ]] || { echo "measure_startup: no program at $binary" >&2; exit 1; }
[[ -x $tool ]] || { echo "measure_startup: no $tool (build with -DVELLAMOR_TESTS=ON)" >&2; exit 1; }

work=$(mktemp -d)
source "$here/scripts/xvfb.sh"
# shellcheck disable=SC2317
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
cd "$work"
"$tool" launch-to-menu "$binary" >/dev/null 2>&1 || true  # warm the file cache
: >"$work/times.txt"
for i in $(seq "$runs"); do
  line=$("$tool" launch-to-menu "$binary" 2>"$work/tool.log") ||
    { echo "measure_startup: run $i failed: $(cat "$work/tool.log")" >&2; exit 1; }
  echo "run $i: $line"
  echo "$line" >>"$work/times.txt"
done
# Median, least and most of a column of numbers.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %.0f ms (%.0f..%.0f)", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2, v[1], v[NR] }'
}
echo "window: $(tr -d , <"$work/times.txt" | awk '{ print $2 }' | summary);" \
  "menu: $(tr -d , <"$work/times.txt" | awk '{ print $5 }' | summary)"
