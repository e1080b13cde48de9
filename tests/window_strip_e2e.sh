#!/usr/bin/env bash
# End-to-end test of what the real window shows around the picture, under Xvfb
# without a window manager: the status strip below the picture and its F11, the key
# overlay and its F12, and the settings that keep both from one start to the next.
#
# - The picture area is, to the pixel, the headless runner's frame drawn by the
#   window's own sharp scaling (vellamor-window-picture) into the area the window had
#   without the strip: the window grows by the strip and shrinks by it on F11, and the
#   strip below is not black.
# - F12 lays the keys over the window; the next key only takes them away: an arrow,
#   Escape or a letter after it neither moves the cursor, nor opens the menu, nor
#   draws, as the keys after show.
# - The strip's state and the size the user gave the window are there at the next
#   start; a damaged settings file or a folder that cannot hold one costs one line on
#   standard error and no failure.
#
# Usage: window_strip_e2e.sh <vellamor> <vellamor-headless> <vellamor-x-tool>
#                            <vellamor-window-picture> <work-folder>
# Every scenario works in a folder of its own below the work folder, which stays for
# a look after a failure; the settings live in <work-folder>/config.
set -euo pipefail
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ $# -ne 5 ]]; then
  echo "usage: $0 <vellamor> <vellamor-headless> <vellamor-x-tool> <vellamor-window-picture> <work-folder>" >&2
  exit 1
fi
binary=$(realpath "$1")
headless=$(realpath "$2")
xtool=$(realpath "$3")
picture_tool=$(realpath "$4")
for program in "$binary" "$headless" "$xtool" "$picture_tool"; do
  [[ -x $program ]] || { echo "window_strip_e2e: no program at $program" >&2; exit 1; }
done
for tool in xdotool compare convert import; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "window_strip_e2e: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

source "$script_dir/../scripts/xvfb.sh"
window_test window_strip_e2e "$5"
settings=$XDG_CONFIG_HOME/vellamor/settings
# The first window on this 1280 x 1024 display: a 1092 x 819 picture area
# (InitialWindowSize) and a strip of 40 rows below it.
first_w=1092
first_h=819
strip_h=$(strip_height $((first_h + 40)))
((strip_h == 40)) || fail "the strip of a $((first_h + 40))-row window is $strip_h rows, not 40"

# size: the window's size as "W H".
size() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null || true)
  echo "$(sed -n 's/^WIDTH=//p' <<<"$geometry") $(sed -n 's/^HEIGHT=//p' <<<"$geometry")"
}

# wait_size W H: waits up to 5 s for the window to be W x H.
wait_size() {
  local seen=""
  for _ in $(seq 50); do
    seen=$(size)
    [[ $seen == "$1 $2" ]] && return 0
    sleep 0.1
  done
  fail "the window is $seen, not $1 $2"
}

# reference NAME KEYS W H: NAME.png, the picture area of W x H that the window shows
# after KEYS (a key script), from the headless runner's frame of them.
reference() {
  local name=$1 script=$2
  mkdir -p "$work/headless"
  printf '%s' "$script" | "$headless" --dir "$work/headless" --keys - --png "$work/$name-frame.png" \
    2>>"$work/headless/headless.log" || fail "the headless runner failed on '$script'"
  "$picture_tool" "$work/$name-frame.png" "$3" "$4" "$work/$name.png" ||
    fail "no reference picture $name"
}

# shoot FOLDER NAME: FOLDER/NAME.png, the whole window.
shoot() { import -window "$window" "$1/$2.png" 2>/dev/null; }

# crop IN X Y W H OUT
crop() { convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off "$6"; }

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# wait_picture FOLDER REFERENCE W H: waits up to 5 s for the window's top W x H pixels
# (the picture area) to be REFERENCE.png exactly.
wait_picture() {
  local folder=$1 name=$2 seen="no screenshot"
  for _ in $(seq 50); do
    if shoot "$folder" shot && crop "$folder/shot.png" 0 0 "$3" "$4" "$folder/area.png"; then
      seen=$(differing "$folder/area.png" "$work/$name.png")
      [[ $seen == 0 ]] && return 0
    fi
    sleep 0.1
  done
  fail "the picture area is not $name.png: $seen pixels differ ($folder/area.png)"
}

# fraction IMAGE R,G,B: the fraction of IMAGE's pixels that are exactly that colour.
fraction() {
  convert "$1" -alpha off -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format '%[fx:mean]' info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# strip_shown FOLDER Y W H: the rows Y.. of the last shot, W x H, are a strip: not
# black, mostly its dark grey.
strip_shown() {
  crop "$1/shot.png" 0 "$2" "$3" "$4" "$1/strip.png"
  local grey
  grey=$(fraction "$1/strip.png" 42,42,42)
  at_least "$grey" 0.5 || fail "rows $2.. are not the strip: $grey of them its grey ($1/strip.png)"
  strip_text=$(fraction "$1/strip.png" 216,216,216)
}

mode1="Vellamor - 320 x 200, 4 colours - untitled"
reference menu '' "$first_w" "$first_h"
reference mode1 '1' "$first_w" "$first_h"
reference right1 '1{Right}' "$first_w" "$first_h"
reference right2 '1{Right*2}' "$first_w" "$first_h"
reference right3 '1{Right*3}' "$first_w" "$first_h"

# --- A first start: the strip below the picture area it had without ---------------
launch "$work/first"
wait_size "$first_w" $((first_h + strip_h))
wait_picture "$work/first" menu "$first_w" "$first_h"
keys 1
wait_title "$mode1"
wait_picture "$work/first" mode1 "$first_w" "$first_h"
strip_shown "$work/first" "$first_h" "$first_w" "$strip_h"
pass "the strip shows below the picture, which is the window's sharp picture of the frame (strip text: $strip_text)"

keys F11
wait_size "$first_w" "$first_h"
wait_picture "$work/first" mode1 "$first_w" "$first_h"
keys F11
wait_size "$first_w" $((first_h + strip_h))
wait_picture "$work/first" mode1 "$first_w" "$first_h"
strip_shown "$work/first" "$first_h" "$first_w" "$strip_h"
pass "F11 hides the strip and shows it again, the window shrinking and growing by it, the picture unchanged"

# --- F12: the keys over the window; the next key only takes them away ---------------
overlay_shown() {
  local folder=$1 yellow=0
  for _ in $(seq 50); do
    if shoot "$folder" shot; then
      yellow=$(fraction "$folder/shot.png" 255,255,85)
      at_least "$yellow" 0.0005 && return 0
    fi
    sleep 0.1
  done
  fail "F12 shows no keys over the window: $yellow of it yellow ($folder/shot.png)"
}
keys F12
overlay_shown "$work/first"
keys Right
wait_picture "$work/first" mode1 "$first_w" "$first_h"
keys Right
wait_picture "$work/first" right1 "$first_w" "$first_h"
pass "F12 shows the keys; the arrow after it only takes them away, the next one moves the cursor"

keys F12
overlay_shown "$work/first"
keys Escape
wait_picture "$work/first" right1 "$first_w" "$first_h"
keys Right
wait_picture "$work/first" right2 "$first_w" "$first_h"
keys F12
overlay_shown "$work/first"
keys d
keys Right
wait_picture "$work/first" right3 "$first_w" "$first_h"
wait_title "$mode1"
pass "Escape or a letter after F12 only takes the keys away: no menu, no dot"

close_window
[[ -f $settings ]] || fail "no settings file at $settings after the first run"
grep -qx 'strip=on' "$settings" || fail "the settings do not keep the strip on: $(cat "$settings")"
grep -q '^window=' "$settings" && fail "a size kept that the user never gave: $(cat "$settings")"
grep -q "settings" "$work/first/app.log" &&
  fail "a first start complains about its settings: $(cat "$work/first/app.log")"
pass "the first run leaves its settings in XDG_CONFIG_HOME"

# --- The strip's state and the window's size across starts ------------------------
launch "$work/second"
wait_size "$first_w" $((first_h + strip_h))
keys F11
wait_size "$first_w" "$first_h"
close_window
grep -qx 'strip=off' "$settings" || fail "the settings do not keep the strip off: $(cat "$settings")"

launch "$work/third"
wait_size "$first_w" "$first_h"
wait_picture "$work/third" menu "$first_w" "$first_h"
pass "a strip hidden in one run is hidden at the next start, the picture as large"

xdotool windowsize "$window" 800 620
wait_size 800 620
reference menu-800 '' 800 620
wait_picture "$work/third" menu-800 800 620
close_window
grep -qx 'window=800x620' "$settings" || fail "the settings do not keep the size given: $(cat "$settings")"

launch "$work/fourth"
wait_size 800 620
keys F11
grown=$((620 + $(strip_height 640)))
wait_size 800 "$grown"
wait_picture "$work/fourth" menu-800 800 620
strip_shown "$work/fourth" 620 800 $((grown - 620))
close_window
if ! grep -qx 'strip=on' "$settings" || ! grep -qx "window=800x$grown" "$settings"; then
  fail "the settings after F11 on a size given are not strip on at 800 x $grown: $(cat "$settings")"
fi
pass "the size the user gave is the next start's, and F11 grows it by the strip"

# --- Settings that cannot be read or written: one line, no failure -----------------
printf 'strip=maybe\n' >"$settings"
launch "$work/damaged"
wait_size "$first_w" $((first_h + strip_h))
keys F11
wait_size "$first_w" "$first_h"
close_window
[[ $(cat "$settings") == "strip=maybe" ]] || fail "the damaged settings were changed: $(cat "$settings")"
[[ $(grep -c "settings" "$work/damaged/app.log" || true) == 1 ]] ||
  fail "a damaged settings file is not one line: $(cat "$work/damaged/app.log")"
pass "a damaged settings file: the defaults, one line, the file left as it is"

printf 'not a folder\n' >"$work/blocked"
XDG_CONFIG_HOME="$work/blocked" launch "$work/unwritable"
wait_size "$first_w" $((first_h + strip_h))
keys F11
wait_size "$first_w" "$first_h"
sleep 1.2  # past the save a second after the change: it fails too
keys F11
wait_size "$first_w" $((first_h + strip_h))
close_window
[[ $(grep -c "cannot save the settings" "$work/unwritable/app.log" || true) == 1 ]] ||
  fail "settings that cannot be saved are not one line: $(cat "$work/unwritable/app.log")"
pass "settings that cannot be saved: one line for the run, no failure"

echo "window_strip_e2e: PASS"
