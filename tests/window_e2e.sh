#!/usr/bin/env bash
# End-to-end test of the real window: starts vellamor under Xvfb (a first start: no
# settings), checks that the mode menu shows (yellow on blue) above the status strip,
# picks mode 1 with xdotool and checks that the picture is black but for the cursor
# pixel at the centre, bright white (its edges softened by the scaling).
#
# Usage: window_e2e.sh <path-to-vellamor> <work-folder>
# Screenshots and logs stay in the work folder for a look after a failure.
set -euo pipefail
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <path-to-vellamor> <work-folder>" >&2
  exit 1
fi
binary=$(realpath "$1")
[[ -x $binary ]] || { echo "window_e2e: no program at $1" >&2; exit 1; }
for tool in xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window_e2e: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

mkdir -p "$2"
cd "$2"
rm -rf menu.png mode1.png picture.png app.log xvfb.log display.txt config

timeout_s=20
app_pid=""

source "$script_dir/../scripts/xvfb.sh"
stop_all_on_exit

fail() {
  echo "window_e2e: FAIL: $*" >&2
  if [[ -s app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 app.log >&2
  fi
  exit 1
}

# --- X server on a free display ---------------------------------------------------
start_xvfb "$PWD" || fail "no virtual display"

# --- The program ------------------------------------------------------------------
"$binary" >app.log 2>&1 &
app_pid=$!

window=""
for _ in $(seq $((timeout_s * 2))); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
  window=$(xdotool search --onlyvisible --name '^Vellamor' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.5
done
[[ -n $window ]] || fail "no visible window named Vellamor within ${timeout_s} s"

# Screenshot of the window, cropped to the letterboxed 4:3 picture in the picture
# area above the status strip (shown on a first start). Sets area_w, area_h (the 4:3
# picture's size) and writes picture.png.
shoot() {
  local shot=$1 size win_w win_h left top
  import -window "$window" "$shot" 2>/dev/null || return 1
  size=$(convert "$shot" -format '%w %h' info:) || return 1
  read -r win_w win_h <<<"$size"
  win_h=$((win_h - $(strip_height "$win_h")))
  if ((win_w * 3 > win_h * 4)); then
    area_h=$win_h
    area_w=$((win_h * 4 / 3))
  else
    area_w=$win_w
    area_h=$((win_w * 3 / 4))
  fi
  left=$(((win_w - area_w) / 2))
  top=$(((win_h - area_h) / 2))
  convert "$shot" -crop "${area_w}x${area_h}+${left}+${top}" +repage -alpha off picture.png
}

# Fraction of picture.png's pixels that have exactly the colour rgb(R,G,B).
fraction_of() {
  convert picture.png -fill black +opaque "rgb($1)" -fill white -opaque "rgb($1)" \
    -format '%[fx:mean]' info:
}

# True when the first number is at least the second.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# --- The mode menu: yellow text on blue -------------------------------------------
menu_ok=0
blue=0
yellow=0
for _ in $(seq $((timeout_s * 2))); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended at the mode menu"
  if shoot menu.png; then
    blue=$(fraction_of 0,0,170)
    yellow=$(fraction_of 255,255,85)
    if at_least "$blue" 0.6 && at_least "$yellow" 0.002; then
      menu_ok=1
      break
    fi
  fi
  sleep 0.5
done
((menu_ok)) || fail "the mode menu did not show: blue fraction $blue, yellow fraction $yellow (menu.png)"
echo "window_e2e: mode menu shown (blue $blue, yellow $yellow)"

# --- Mode 1: a black screen with the cursor pixel lit at the centre ---------------
focus_window "$window"
xdotool key 1

# Checks picture.png: every non-black pixel grey (the soft edges of the sharp
# scaling) and some pure white, together a blob of at most about one program pixel
# (320 x 200 scaled to the area) around the centre of pixel (160, 100). Sets verdict
# to a description of what was seen.
cursor_shown() {
  local lit pixels count=0 white=0 grey=1 min_x=99999 min_y=99999 max_x=-1 max_y=-1 entry x y colour r g b
  lit=$(convert picture.png -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:) ||
    return 1
  if ((lit > 1000)); then
    verdict="$lit lit pixels"
    return 1
  fi
  pixels=$(convert picture.png -transparent black -type TrueColorAlpha sparse-color:-) || return 1
  for entry in $pixels; do
    IFS=, read -r x y colour <<<"$entry"
    count=$((count + 1))
    [[ $colour == "srgba(255,255,255,1)" ]] && white=1
    IFS=, read -r r g b _ <<<"${colour#srgba(}"
    [[ $r == "$g" && $g == "$b" ]] || grey=0
    ((x < min_x)) && min_x=$x
    ((y < min_y)) && min_y=$y
    ((x > max_x)) && max_x=$x
    ((y > max_y)) && max_y=$y
  done
  if ((count == 0)); then
    verdict="no lit pixel"
    return 1
  fi
  verdict="$count lit pixels in x ${min_x}..${max_x}, y ${min_y}..${max_y}, all grey: $grey, white: $white"
  ((white && grey)) || return 1
  awk -v w="$area_w" -v h="$area_h" -v x0="$min_x" -v x1="$max_x" -v y0="$min_y" -v y1="$max_y" '
    BEGIN {
      pw = w / 320; ph = h / 200                      # one program pixel on the screen
      cx = 160.5 * pw; cy = 100.5 * ph                # centre of pixel (160, 100)
      bx = (x0 + x1 + 1) / 2; by = (y0 + y1 + 1) / 2  # centre of the lit blob
      ok = (x1 - x0 + 1 <= pw + 2) && (y1 - y0 + 1 <= ph + 2)
      ok = ok && (bx - cx <= pw / 2 + 1) && (cx - bx <= pw / 2 + 1)
      ok = ok && (by - cy <= ph / 2 + 1) && (cy - by <= ph / 2 + 1)
      exit !ok
    }'
}

mode1_ok=0
verdict="no screenshot"
for _ in $(seq $((timeout_s * 2))); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended after key 1"
  if shoot mode1.png && cursor_shown; then
    mode1_ok=1
    break
  fi
  sleep 0.5
done
((mode1_ok)) || fail "mode 1 does not show the lone cursor pixel at the centre: $verdict (mode1.png)"
echo "window_e2e: mode 1 shows the cursor pixel ($verdict)"
echo "window_e2e: PASS"
exit 0
