#!/usr/bin/env bash
# Measures what the program costs while it waits for the user, at the mode menu and
# then in a picture (mode 1, picked with xdotool), under Xvfb: the processor time of
# all its threads as a percentage of one core, and its wake-ups a second, counted as
# the context switches (voluntary and not) of all its threads, and of its main thread
# alone. Each is sampled over the given period once the program has settled. Without
# a sound device (as under Xvfb) the program has no audio thread; SDL_AUDIODRIVER=dummy
# gives it one, which wakes once an audio buffer while the speaker is open (it closes
# after five quiet seconds).
#
# Usage: measure_idle_cpu.sh [path-to-vellamor] [seconds]   (default: build/vellamor, 30)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/vellamor}")
seconds=${2:-30}
# Past the start-up, the first frames, the title's last check, and the closing of a
# speaker that stayed quiet for five seconds.
settle=7
[[ -x $binary ]] || { echo "measure_idle_cpu: no program at $binary" >&2; exit 1; }
for tool in xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "measure_idle_cpu: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
app_pid=""
source "$here/scripts/xvfb.sh"
stop_all_on_exit "$work"

start_xvfb "$work" || exit 1

cd "$work"
"$binary" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 40); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vellamor' 2>/dev/null |
    head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.5
done
[[ -n $window ]] || { echo "measure_idle_cpu: no window appeared" >&2; exit 1; }

# The counters of each thread, a line each: its id, utime + stime in clock ticks
# (fields 14 and 15 of /proc/PID/task/TID/stat; the text after the command name's
# closing parenthesis starts at field 3) and its context switches.
counters() {
  local task stat
  for task in /proc/"$app_pid"/task/*; do
    stat=$(cat "$task/stat" 2>/dev/null) || continue
    stat=${stat##*) }
    echo "${task##*/} $(awk '{ print $12 + $13 }' <<<"$stat") $(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)"
  done
}

# measure PLACE: samples over the period and prints one line. A thread counts from
# the first sample, or from its start when it started later; one that ended within
# the period is named, as what it did is lost with it.
measure() {
  kill -0 "$app_pid" 2>/dev/null || { echo "measure_idle_cpu: the program ended" >&2; exit 1; }
  local start end
  counters >"$work/before"
  start=$(date +%s.%N)
  sleep "$seconds"
  counters >"$work/after"
  end=$(date +%s.%N)
  awk -v place="$1" -v hz="$(getconf CLK_TCK)" -v main="$app_pid" -v s="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" '
    FNR == NR { ticks[$1] = $2; switches[$1] = $3; next }
    {
      threads++
      cpu += $2 - ticks[$1]; wakes += $3 - switches[$1]
      if ($1 == main) mainWakes = $3 - switches[$1]
      delete ticks[$1]
    }
    END {
      for (tid in ticks) ended++
      printf "%s: CPU %.2f %% of one core, %.1f wake-ups a second (%.1f of the main thread; %d threads%s; over %.1f s)\n",
        place, cpu / hz / s * 100, wakes / s, mainWakes / s, threads,
        ended ? sprintf(", %d ended meanwhile", ended) : "", s
    }' "$work/before" "$work/after"
}

sleep "$settle"
measure "mode menu"
focus_window "$window"
xdotool key 1
for _ in $(seq 50); do
  [[ $(xdotool getwindowname "$window" 2>/dev/null) == "Vellamor - "* ]] && break
  sleep 0.1
done
[[ $(xdotool getwindowname "$window" 2>/dev/null) == "Vellamor - "* ]] ||
  { echo "measure_idle_cpu: mode 1 did not start" >&2; exit 1; }
sleep "$settle"
measure "picture (mode 1)"
