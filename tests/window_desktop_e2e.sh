#!/usr/bin/env bash
# End-to-end test of the window as a desktop program, under Xvfb without a window
# manager: the picture kept in RESCUE.scn when the window is closed (the window
# manager's close, sent by vellamor-x-tool) or the program gets SIGTERM, and not kept
# when there is nothing unsaved; the title bar after a change, a save and a load; the
# command line (--mode N, a screen file); and Ctrl+F5 screenshots, which must equal
# the headless runner's PNG of the same keys.
#
# Usage: window_desktop_e2e.sh <vellamor> <vellamor-headless> <vellamor-x-tool> <work-folder>
# Every scenario works in a folder of its own below the work folder, which stays for
# a look after a failure.
set -euo pipefail
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ $# -ne 4 ]]; then
  echo "usage: $0 <vellamor> <vellamor-headless> <vellamor-x-tool> <work-folder>" >&2
  exit 1
fi
binary=$(realpath "$1")
headless=$(realpath "$2")
xtool=$(realpath "$3")
for program in "$binary" "$headless" "$xtool"; do
  [[ -x $program ]] || { echo "window_desktop_e2e: no program at $program" >&2; exit 1; }
done
for tool in xdotool compare import; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "window_desktop_e2e: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

source "$script_dir/../scripts/xvfb.sh"
window_test window_desktop_e2e "$4"

type_text() { xdotool type --delay 30 "$1"; }

# wait_menu: waits up to 5 s for the window to show the mode menu: the middle of its
# second text row blue (0, 0, 170), the pixel vellamor-x-tool launch-to-menu watches,
# in the picture area above the status strip.
wait_menu() {
  local geometry width height area y pixel
  for _ in $(seq 50); do
    geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null || true)
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    if [[ -n $width && -n $height ]]; then
      height=$((height - $(strip_height "$height")))
      area=$((height < width * 3 / 4 ? height : width * 3 / 4))
      y=$(((height - area) / 2 + area * 6 / 100))
      pixel=$(import -window "$window" -crop "1x1+$((width / 2))+$y" -depth 8 txt:- 2>/dev/null ||
        true)
      [[ $pixel == *'#0000AA'* ]] && return 0
    fi
    sleep 0.1
  done
  fail "the window did not show the mode menu within 5 s"
}

# wait_file PATH: waits up to 5 s for a file to appear.
wait_file() {
  for _ in $(seq 50); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  fail "no file $1"
}

# run_headless FOLDER KEYS [OPTIONS...]: the headless runner in FOLDER with a key script.
run_headless() {
  local folder=$1 script=$2
  shift 2
  mkdir -p "$folder"
  printf '%s' "$script" | "$headless" --dir "$folder" --keys - "$@" 2>>"$folder/headless.log" ||
    fail "the headless runner failed: $(tail -n 2 "$folder/headless.log")"
}

same_png() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$1 and $2 differ: $differing"
}

mode1="Vellamor - 320 x 200, 4 colours"

# --- A drawing closed by the window manager's close is kept in RESCUE.scn ---------
drawing_keys=(1 l Right Right Right Return Down Down Return)
drawing_script='1L{Right*3}{Enter}{Down*2}{Enter}'
launch "$work/draw"
keys "${drawing_keys[@]}"
wait_title "$mode1 - untitled *"
close_window
[[ -s $work/draw/RESCUE.scn ]] || fail "no RESCUE.scn after closing a drawing"
grep -q "RESCUE.scn" "$work/draw/app.log" || fail "standard error does not name RESCUE.scn"
run_headless "$work/draw-headless" "$drawing_script{Close}"
cmp -s "$work/draw/RESCUE.scn" "$work/draw-headless/RESCUE.scn" ||
  fail "RESCUE.scn differs from the headless runner's rescue of the same keys"
run_headless "$work/draw" '1{Esc}CRESCUE{Enter}{Esc}' --attrs "$work/draw/loaded.attrs"
run_headless "$work/draw-headless" "$drawing_script" --attrs "$work/draw/drawn.attrs"
cmp -s "$work/draw/loaded.attrs" "$work/draw/drawn.attrs" ||
  fail "RESCUE.scn, loaded, is not the picture drawn"
pass "a closed drawing is kept in RESCUE.scn and loads back as drawn"
# Without a sound device: one line, and none of the sound libraries' own.
if grep -q "ALSA lib\|PulseAudio\|pulse" "$work/draw/app.log" ||
  (($(grep -c "sound" "$work/draw/app.log") > 1)); then
  fail "the terminal got more than one line about sound: $(cat "$work/draw/app.log")"
fi

# --- A second rescue goes beside the first -----------------------------------------
first=$(md5sum <"$work/draw/RESCUE.scn")
launch "$work/draw"
keys 1 d
wait_title "$mode1 - untitled *"
close_window
[[ -s $work/draw/RESCUE1.scn ]] || fail "no RESCUE1.scn after a second rescue"
[[ $(md5sum <"$work/draw/RESCUE.scn") == "$first" ]] || fail "the first rescue was changed"
pass "a second rescue goes to RESCUE1.scn"

# --- Nothing is kept of an untouched picture --------------------------------------
launch "$work/untouched"
keys 1 Right Up
wait_title "$mode1 - untitled"
close_window
[[ ! -e $work/untouched/RESCUE.scn ]] || fail "a rescue of an untouched picture"
pass "closing an untouched picture writes nothing"

# --- The title after a change, a save and a load; nothing kept after a save -------
launch "$work/save"
keys 1 d
wait_title "$mode1 - untitled *"
keys Escape b
type_text CASTLE
keys Return
wait_title "$mode1 - CASTLE.scn"
keys Escape
wait_title "$mode1 - CASTLE.scn"
keys Left d
wait_title "$mode1 - CASTLE.scn *"
keys Escape c
type_text CASTLE
keys Return
wait_title "$mode1 - CASTLE.scn"
keys Escape
wait_title "$mode1 - CASTLE.scn"
close_window
[[ ! -e $work/save/RESCUE.scn ]] || fail "a rescue of a picture just loaded"
pass "the title follows changes, saves and loads; a saved picture is not rescued"

# --- SIGTERM keeps the picture as a close does, also once the window sleeps --------
# (an idle window waits for its next event without a timeout from a second on)
launch "$work/term"
keys 1 d
wait_title "$mode1 - untitled *"
sleep 1.2
kill -TERM "$app_pid"
wait_end 143
run_headless "$work/term-headless" '1D{Close}'
cmp -s "$work/term/RESCUE.scn" "$work/term-headless/RESCUE.scn" ||
  fail "SIGTERM did not keep the picture in RESCUE.scn"
launch "$work/term-menu"
wait_menu
sleep 0.2
kill -TERM "$app_pid"
wait_end 143
[[ ! -e $work/term-menu/RESCUE.scn ]] || fail "a rescue after SIGTERM at the mode menu"
pass "SIGTERM keeps the picture in RESCUE.scn; at the sleeping mode menu it ends the program"

# --- A font made to keep the program busy: the window still closes at once -------
# Each glyph fills the screen 5,000 times; the close, sent as the text starts, must
# end the program within a second with the picture kept.
mkdir -p "$work/busy"
glyph=$(printf 'P1,3P2,3%.0s' $(seq 2500))
for _ in $(seq 95); do printf '%s\r\n' "$glyph"; done >"$work/busy/BUSY.FNT"
launch "$work/busy"
keys 1 d
wait_title "$mode1 - untitled *"
keys w
type_text BUSY
keys Return
type_text AAAA
keys Return 4 Return
started=$(date +%s%N)
"$xtool" close "$window" || fail "cannot send the close"
wait_end 0
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
((elapsed_ms < 1000)) || fail "the window took $elapsed_ms ms to close while the font drew"
run_headless "$work/busy-headless" '1D{Close}'
cmp -s "$work/busy/RESCUE.scn" "$work/busy-headless/RESCUE.scn" ||
  fail "closing while the font drew did not keep the picture in RESCUE.scn"
pass "a busy font: the window closes in $elapsed_ms ms and the picture is kept"

# --- Screenshots of the mode menu: the text screen at 640 x 400 -------------------
launch "$work/menu-shot"
wait_menu
menu_title=$(title)  # "Vellamor", or with the rescues of the steps above that wait
keys ctrl+F5
wait_file "$work/menu-shot/vellamor-0001.png"
wait_title "Vellamor - screenshot vellamor-0001.png"
wait_title "$menu_title"
keys ctrl+F5
wait_file "$work/menu-shot/vellamor-0002.png"
run_headless "$work/menu-shot" '' --png "$work/menu-shot/headless.png"
same_png "$work/menu-shot/vellamor-0001.png" "$work/menu-shot/headless.png"
same_png "$work/menu-shot/vellamor-0002.png" "$work/menu-shot/headless.png"
stop "$app_pid"
app_pid=""
pass "Ctrl+F5 at the mode menu writes the text screen, numbered on"

# --- --mode 6, Ctrl+F5 twice: the key never reaches the program (F5 is a tool there)
launch "$work/mode6" --mode 6
wait_title "Vellamor - 320 x 200, 256 colours - untitled"
keys ctrl+F5
wait_file "$work/mode6/vellamor-0001.png"
keys ctrl+F5
wait_file "$work/mode6/vellamor-0002.png"
close_window
run_headless "$work/mode6" '6' --png "$work/mode6/headless.png"
same_png "$work/mode6/vellamor-0001.png" "$work/mode6/headless.png"
same_png "$work/mode6/vellamor-0002.png" "$work/mode6/headless.png"
[[ ! -e $work/mode6/RESCUE.scn ]] || fail "a rescue after screenshots only"
pass "--mode 6 starts without the menu; Ctrl+F5 never reaches the program"

# --- --mode 5 shows the 640 x 350 screen with the cursor -------------------------
launch "$work/mode5" --mode 5
wait_title "Vellamor - 640 x 350, 16 of 64 colours - untitled"
keys ctrl+F5
wait_file "$work/mode5/vellamor-0001.png"
close_window
[[ $(identify -format '%w x %h' "$work/mode5/vellamor-0001.png") == "640 x 350" ]] ||
  fail "the --mode 5 screenshot is not 640 x 350"
run_headless "$work/mode5" '5' --png "$work/mode5/headless.png"
same_png "$work/mode5/vellamor-0001.png" "$work/mode5/headless.png"
pass "--mode 5 shows the 640 x 350 screen with the cursor"

# --- A screen file on the command line: its picture, its folder --------------------
launch "$work/elsewhere" "$work/save/CASTLE.scn"
wait_title "$mode1 - CASTLE.scn"
keys ctrl+F5
wait_file "$work/save/vellamor-0001.png"
close_window
run_headless "$work/save" '1{Esc}CCASTLE{Enter}{Esc}' --png "$work/save/headless.png"
same_png "$work/save/vellamor-0001.png" "$work/save/headless.png"
[[ ! -e $work/elsewhere/vellamor-0001.png ]] || fail "the screenshot went to the launch folder"
pass "vellamor CASTLE.scn shows the picture and works in the file's folder"

# --- A title beyond ASCII reaches the title bar (_NET_WM_NAME), and goes again -----
cp "$work/save/CASTLE.scn" "$work/save/Château.scn"
launch "$work/elsewhere" "$work/save/Château.scn"
wait_title "$mode1 - Château.scn"
keys Right Right d
wait_title "$mode1 - Château.scn *"
close_window
pass "a file name beyond ASCII shows in the title, and its change after it"

# --- A damaged file: one line, status 1, no window --------------------------------
head -c 300 "$work/save/CASTLE.scn" >"$work/save/BROKEN.scn"
status=0
"$binary" "$work/save/BROKEN.scn" >"$work/broken.out" 2>"$work/broken.err" || status=$?
[[ $status == 1 ]] || fail "a damaged file gives status $status, not 1"
[[ $(wc -l <"$work/broken.err") == 1 ]] || fail "a damaged file gives: $(cat "$work/broken.err")"
pass "a damaged file is refused in one line before any window opens"

echo "window_desktop_e2e: PASS"
