# Sourced by the window scripts: a virtual X display for the real window, and a
# polite stop for background processes.
#
#   start_xvfb WORK_FOLDER   starts Xvfb on a free display, exports DISPLAY and
#                            SDL_VIDEODRIVER=x11, sets xvfb_pid; returns 1 on failure.
#                            Exports XDG_CONFIG_HOME=WORK_FOLDER/config too: the
#                            window's settings (strip, size) stay in the work folder
#   strip_height HEIGHT      the height of the window's status strip, when shown, in a
#                            window HEIGHT rows high (window_geometry.h): the picture
#                            area is the window less that
#   stop PID                 stops a background process, TERM first, KILL after 5 s
#   stop_xvfb                stops the Xvfb that start_xvfb started
#   focus_window WINDOW      moves the pointer into the window and gives it the keys
#   stop_all_on_exit [DIR]   when the script exits: stop "$app_pid" (the caller's
#                            program, if it set one), then the Xvfb, then remove DIR
#   launch FOLDER [ARG...]   starts "$binary" in FOLDER (its output in FOLDER/app.log)
#                            as $app_pid, waits for its window, $window, and focuses it
#   keys KEY...              types named keys into the focused window
#   title                    the window's title
#   wait_title TEXT          waits up to 5 s for the title to be exactly TEXT
#   wait_end [STATUS]        waits up to 10 s for $app_pid to end with STATUS (0)
#   close_window             closes $window through "$xtool" and waits for the end
#   window_test NAME WORK    what the window tests share before their first step: a
#                            fresh WORK folder as $work and the current one, the
#                            sanitizer's suppressions of the system libraries, the
#                            stop on exit, fail MESSAGE (NAME: FAIL, the tail of every
#                            WORK/*/app.log, exit 1), pass MESSAGE, and the Xvfb
# shellcheck shell=bash disable=SC2317  # stop is called from EXIT traps

xvfb_pid=""

stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

start_xvfb() {
  local work=$1
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  rm -f "$work/display.txt"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display.txt" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $work/display.txt ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")" >&2; return 1; }
    sleep 0.1
  done
  [[ -s $work/display.txt ]] || { echo "Xvfb did not report its display" >&2; return 1; }
  DISPLAY=":$(head -n 1 "$work/display.txt")"
  export DISPLAY
  export SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
  export XDG_CONFIG_HOME="$work/config"
  # The display counts as up once a client can talk to it. (-noreset keeps the server
  # from starting over, and refusing connections meanwhile, whenever its last client
  # goes, as it does between the steps of a test.)
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

strip_height() {
  local scale=$(($1 / 420))
  echo $((20 * (scale > 1 ? scale : 1)))
}

stop_xvfb() {
  stop "$xvfb_pid"
  xvfb_pid=""
}

stop_all_on_exit() {
  if [[ -n ${1:-} ]]; then
    scratch_on_exit=$1
    trap 'stop "${app_pid:-}"; stop_xvfb; rm -rf "$scratch_on_exit"' EXIT
  else
    trap 'stop "${app_pid:-}"; stop_xvfb' EXIT
  fi
}

window_test() {
  test_name=$1
  work=$(realpath -m "$2")
  local suppressions
  suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../tests/window_lsan.supp")
  export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work" || exit 1
  app_pid=""
  window=""
  stop_all_on_exit
  start_xvfb "$work" || fail "no virtual display"
}

fail() {
  echo "$test_name: FAIL: $*" >&2
  local log
  for log in "$work"/*/app.log; do
    [[ -s $log ]] && { echo "--- $log ---" >&2; tail -n 5 "$log" >&2; }
  done
  exit 1
}

pass() { echo "$test_name: ok: $*"; }

# The pointer is first moved off the window: the display is not reset between steps
# and every window opens at the same place, so it may be at the target already, and a
# --sync move there would wait for a motion that never comes.
focus_window() {
  xdotool mousemove 0 0 >/dev/null 2>&1 || true
  timeout 5 xdotool mousemove --sync --window "$1" 10 10 >/dev/null 2>&1 || true
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
}

launch() {
  local folder=$1
  shift
  mkdir -p "$folder"
  (cd "$folder" && exec "$binary" "$@" >"$folder/app.log" 2>&1) &
  app_pid=$!
  window=""
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed ($folder)"
    window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vellamor' 2>/dev/null |
      head -n 1 || true)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window within 10 s ($folder)"
  focus_window "$window"
}

keys() { xdotool key --delay 30 "$@"; }
title() { xdotool getwindowname "$window" 2>/dev/null || true; }

# wait_title TEXT: waits up to 5 s for the title to be exactly TEXT.
wait_title() {
  local seen=""
  for _ in $(seq 50); do
    seen=$(title)
    [[ $seen == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the title is '$seen', not '$1'"
}

# wait_end [STATUS]: waits up to 10 s for the program to end, with that exit status.
wait_end() {
  local status=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=""
  [[ $status == "${1:-0}" ]] || fail "exit status $status, not ${1:-0}"
}

close_window() {
  "$xtool" close "$window" || fail "cannot send the close"
  wait_end 0
}
