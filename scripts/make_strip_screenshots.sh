#!/usr/bin/env bash
# Takes the README's pictures of the status strip: the real window of a build under
# Xvfb, a 1000 x 750 picture with the strip below, typed at with xdotool and captured
# whole (picture and strip) with ImageMagick's import, in three moments of a session:
#
#   docs/strip_drawing.png       the main loop in mode 6 after a box, an ellipse and
#                                four lines in three colours
#   docs/strip_select.png        G, a region being selected
#   docs/strip_font_prompt.png   W, the text tool asking for the font
#
#   scripts/make_strip_screenshots.sh [BUILD_FOLDER]     (default: build)
#
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh test). The settings,
# the rescue record and the working folder are the run's own, in a temporary folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
build=${1:-build}
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "make_strip_screenshots: $tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done
cmake --build "$build" --target vellamor
binary=$(realpath "$build/vellamor")

work=$(mktemp -d)
app_pid=""
source "$here/scripts/xvfb.sh"
stop_all_on_exit "$work"

fail() {
  echo "make_strip_screenshots: $*" >&2
  [[ -s $work/dir/app.log ]] && tail -n 5 "$work/dir/app.log" >&2
  exit 1
}

start_xvfb "$work" || fail "no virtual display"
export XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_CONFIG_HOME/vellamor"
# A picture area of 1000 x 750 and the strip of 20 rows below it: 124 characters.
printf 'strip=on\nwindow=1000x770\n' >"$XDG_CONFIG_HOME/vellamor/settings"

launch "$work/dir" --mode 6

# keys KEY... : xdotool's key names; NAME*N for N presses.
keys() {
  local list=() key
  for key in "$@"; do
    if [[ $key == *'*'* ]]; then
      for _ in $(seq "${key##*\*}"); do list+=("${key%%\**}"); done
    else
      list+=("$key")
    fi
  done
  xdotool key --delay 20 "${list[@]}"
}

# capture NAME: waits for the window to show the same thing twice half a second apart
# (the keys taken, the strip drawn), then writes docs/NAME.png without the time chunks.
capture() {
  local previous="" now
  for _ in $(seq 20); do
    sleep 0.5
    import -window "$window" "$work/shot.png" 2>/dev/null || continue
    now=$(md5sum <"$work/shot.png")
    [[ $now == "$previous" ]] && break
    previous=$now
  done
  [[ $now == "$previous" ]] || fail "the window did not settle for $1"
  convert "$work/shot.png" -alpha off -strip -define png:exclude-chunks=date,time \
    "PNG24:docs/$1.png"
  echo "wrote docs/$1.png"
}

# A red box, a yellow ellipse in it and four cyan lines around it, from the centre.
keys F1 'Down*2' 'Left*7' Return 'Left*8' 'Up*5' b 'Right*16' 'Down*10' Return
keys F1 'Down*2' 'Left*3' Return 'Left*8' 'Up*5' c 'Right*6' 'Down*3' Return
keys F1 'Right*8' Return 'Left*13' 'Up*8' l 'Right*26' Return 'Down*16' Return 'Left*26' Return \
  'Up*16' Return 'Right*13' 'Down*8'
capture strip_drawing

keys g 'Right*5' 'Down*3'
capture strip_select

keys Escape w
capture strip_font_prompt
