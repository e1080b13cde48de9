#!/usr/bin/env bash
# Draws the program's icon with the program itself and writes the icon files under
# data/icons/hicolor: types data/icons/icon.keys into vellamor-headless, cuts the
# 48 x 48 icon out of the screen, makes the black around it transparent, and scales
# it up by 5 with nearest-neighbour scaling onto the 256 x 256 canvas.
#
# Usage: make_icon.sh [--check] [path-to-vellamor-headless]   (default: build/vellamor-headless)
#   --check  writes nothing: compares the committed icons with freshly drawn ones, pixel
#            by pixel, and exits 1 when they differ (the test that they are up to date).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
runner=${1:-$here/build/vellamor-headless}
[[ -x $runner ]] || { echo "make_icon: no vellamor-headless at $runner (build first)" >&2; exit 1; }
for tool in convert compare; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "make_icon: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

icons=$here/data/icons
name=io.github.vellamor.Vellamor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The notes of the key script are lines that start with "#"; the rest are keys.
grep -v '^#' "$icons/icon.keys" >"$work/keys"
mkdir "$work/dir"
"$runner" --dir "$work/dir" --keys "$work/keys" --png "$work/screen.png"

# No time stamps or other metadata, so the same drawing gives the same bytes.
png_out=(-strip -define "png:exclude-chunks=date,time")
convert "$work/screen.png" -crop 48x48+136+76 +repage -alpha set -fill none \
  -draw 'color 0,0 floodfill' "${png_out[@]}" "PNG32:$work/48.png"
convert "$work/48.png" -filter point -resize 500% -background none -gravity center \
  -extent 256x256 "${png_out[@]}" "PNG32:$work/256.png"

status=0
for size in 48 256; do
  target=$icons/hicolor/${size}x${size}/apps/$name.png
  if ((check)); then
    if [[ ! -f $target ]]; then
      echo "make_icon: $target is missing" >&2
      status=1
    elif ! differ=$(compare -metric AE "$target" "$work/$size.png" null: 2>&1) || [[ $differ != 0 ]]; then
      echo "make_icon: $target differs from the drawing in $differ pixels;" \
        "run scripts/make_icon.sh to draw it again" >&2
      status=1
    fi
  else
    mkdir -p "$(dirname "$target")"
    cp "$work/$size.png" "$target"
    echo "make_icon: wrote $target"
  fi
done
((check)) && ((status == 0)) && echo "make_icon: the icons are up to date"
exit $status
