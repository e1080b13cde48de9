# Sourced by the window scripts: a virtual X display for the real window, and a
# polite stop for background processes.
#
#   start_xvfb WORK_FOLDER   starts Xvfb on a free display, exports DISPLAY and
#                            SDL_VIDEODRIVER=x11, sets xvfb_pid; returns 1 on failure
#   stop PID                 stops a background process, TERM first, KILL after 5 s
#   stop_xvfb                stops the Xvfb that start_xvfb started
#   stop_all_on_exit         when the script exits: stop "$app_pid" (the caller's
#                            program, if it set one), then the Xvfb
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
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display.txt" 2>"$work/xvfb.log" &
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
}

stop_xvfb() {
  stop "$xvfb_pid"
  xvfb_pid=""
}

stop_all_on_exit() {
  trap 'stop "${app_pid:-}"; stop_xvfb' EXIT
}
