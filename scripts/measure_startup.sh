#!/usr/bin/env bash
# Measures the time from launching vellamor to its mode menu under Xvfb, beside the
# floor: scripts/minimal_window.cpp, the least SDL2 program that opens the same window
# and presents one frame of the menu's blue, built here with the system compiler. Each
# run starts one program through vellamor-x-tool launch-to-menu, which reads the
# window's pixels every millisecond and reports when the window mapped and when the
# menu's blue showed; the two programs take turns, so that both see the same machine.
# The medians and their ratio close the report.
#
# Usage: measure_startup.sh [path-to-vellamor] [runs]   (default: build/vellamor, 30)
# vellamor-x-tool is taken from beside the program (a build with VELLAMOR_TESTS=ON),
# or from VELLAMOR_X_TOOL; the compiler is CXX, else c++.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/vellamor}")
runs=${2:-30}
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

minimal=$work/minimal_window
# shellcheck disable=SC2046  # pkg-config's flags are words
"${CXX:-c++}" -std=c++20 -O2 -I"$here" "$here/scripts/minimal_window.cpp" \
  "$here/platform/window_geometry.cpp" $(pkg-config --cflags --libs sdl2) -o "$minimal" ||
  { echo "measure_startup: cannot build scripts/minimal_window.cpp" >&2; exit 1; }

start_xvfb "$work" || exit 1
cd "$work"
for program in "$minimal" "$binary"; do  # warm the file cache
  "$tool" launch-to-menu "$program" >/dev/null 2>&1 || true
done
: >"$work/vellamor.txt"
: >"$work/minimal.txt"
for i in $(seq "$runs"); do
  for name in minimal vellamor; do
    program=$binary
    [[ $name == minimal ]] && program=$minimal
    line=$("$tool" launch-to-menu "$program" 2>"$work/tool.log") ||
      { echo "measure_startup: run $i of $name failed: $(cat "$work/tool.log")" >&2; exit 1; }
    echo "run $i, $name: $line"
    echo "$line" >>"$work/$name.txt"
  done
done
# The median of a column of numbers.
median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'
}
# column FILE N: field N of the tool's lines ("window 12.3 ms, menu 45.6 ms").
column() { tr -d , <"$1" | awk -v n="$2" '{ print $n }'; }
# The least and most of a column, as "(least..most)".
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "(%.1f..%.1f)", v[1], v[NR] }'; }
for name in minimal vellamor; do
  echo "$name: window $(column "$work/$name.txt" 2 | median) ms," \
    "menu $(column "$work/$name.txt" 5 | median) ms $(column "$work/$name.txt" 5 | spread)"
done
awk -v a="$(column "$work/vellamor.txt" 5 | median)" -v b="$(column "$work/minimal.txt" 5 | median)" \
  'BEGIN { printf "launch to menu: %.2f times the minimal SDL2 program (medians of %d runs each)\n", a / b, '"$runs"' }'
