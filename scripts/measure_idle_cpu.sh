#!/usr/bin/env bash
# Measures the processor time the program uses while idle at its main loop: starts
# vellamor under Xvfb, picks mode 1 with xdotool, lets it settle, then samples the
# process's user + system time over a period and prints it as a percentage of one core.
#
# Usage: measure_idle_cpu.sh [path-to-vellamor] [seconds]   (default: build/vellamor, 10)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/vellamor}")
seconds=${2:-10}
[[ -x $binary ]] || { echo "measure_idle_cpu: no program at $binary" >&2; exit 1; }
for tool in xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "measure_idle_cpu: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
app_pid=""
source "$here/scripts/xvfb.sh"
# shellcheck disable=SC2317
cleanup() {
  stop "$app_pid"
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1

cd "$work"
"$binary" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 40); do
  window=$(xdotool search --onlyvisible --name '^Vellamor' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.5
done
[[ -n $window ]] || { echo "measure_idle_cpu: no window appeared" >&2; exit 1; }
sleep 1
focus_window "$window"
xdotool key 1
sleep 3  # past the start-up and the first frames, into the idle main loop

# utime + stime of all threads of the process, in clock ticks (fields 14 and 15 of
# /proc/PID/stat; the text after the command name's closing parenthesis starts at field 3).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$app_pid/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}
kill -0 "$app_pid" 2>/dev/null || { echo "measure_idle_cpu: the program ended" >&2; exit 1; }
ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_time=$(date +%s.%N)
awk -v t0="$start_ticks" -v t1="$end_ticks" -v s0="$start_time" -v s1="$end_time" \
  -v hz="$ticks_per_second" \
  'BEGIN { printf "idle CPU: %.2f %% of one core over %.1f s\n", (t1 - t0) / hz / (s1 - s0) * 100, s1 - s0 }'
