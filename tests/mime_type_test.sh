#!/usr/bin/env bash
# Checks the MIME type of screen files against files that the program writes: in each
# of the six modes the runner saves a screen file and a palette file; with a MIME
# database made from our MIME file beside the system's, the screen file is an
# application/x-vellamor-screen by its name and, renamed without an extension, by its
# content alone, while the palette file (which starts with the same header) is not, and
# neither is the other kind of *.scn file, a Godot text scene.
#
# Usage: mime_type_test.sh <path-to-vellamor-headless> <mime-xml>
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <path-to-vellamor-headless> <mime-xml>" >&2
  exit 1
fi
runner=$1
mime_xml=$2
ours=application/x-vellamor-screen
for tool in update-mime-database gio; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "mime_type: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/mime/packages" "$work/home" "$work/pictures"

failures=0
fail() {
  echo "mime_type: FAIL: $*" >&2
  failures=$((failures + 1))
}

# Our database in front of the system's, for update-mime-database and GIO alike.
export XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$work/data:/usr/share
cp "$mime_xml" "$work/data/mime/packages/"
if ! out=$(update-mime-database "$work/data/mime" 2>&1) || [[ -n $out ]]; then
  echo "mime_type: FAIL: update-mime-database does not take the MIME file: $out" >&2
  exit 1
fi

# The content type that GIO gives FILE.
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
expect() {
  local file=$1 wanted=$2 got
  got=$(type_of "$file")
  if [[ $wanted == "not ours" ]]; then
    [[ $got != "$ours" ]] || fail "$(basename "$file") is taken for $ours"
  else
    [[ $got == "$wanted" ]] || fail "$(basename "$file") is '$got', not $wanted"
  fi
}

for mode in 1 2 3 4 5 6; do
  keys="$mode{Esc}Bscreen$mode{Enter}Dpalette$mode{Enter}"
  if ! "$runner" --dir "$work/pictures" --keys - <<<"$keys"; then
    fail "the runner did not save in mode $mode"
    continue
  fi
  screen=$work/pictures/screen$mode.scn
  palette=$work/pictures/palette$mode.PAL
  [[ -s $screen && -s $palette ]] || { fail "no screen or palette file in mode $mode"; continue; }
  expect "$screen" "$ours"
  cp "$screen" "$work/pictures/screen-$mode-content"
  expect "$work/pictures/screen-$mode-content" "$ours"
  cp "$palette" "$work/pictures/palette-$mode-content"
  expect "$work/pictures/palette-$mode-content" "not ours"
done

printf '[gd_scene load_steps=2 format=3]\n' >"$work/pictures/level.scn"
expect "$work/pictures/level.scn" "not ours"

if ((failures)); then
  echo "mime_type: $failures check(s) failed" >&2
  exit 1
fi
echo "mime_type: PASS"
