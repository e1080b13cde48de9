#!/bin/sh
# Draws docs/font_samples.png, the sample sheet of the shipped fonts, by running the
# key script docs/font_samples.keys through the headless runner of a build.
#
#   scripts/make_font_samples.sh [BUILD_FOLDER]          (default: build)
#   scripts/make_font_samples.sh --check BUILD_FOLDER    fails when the committed sheet
#                                                        is not what the keys draw now
set -e
cd "$(dirname "$0")/.."
check=0
if [ "$1" = "--check" ]; then
  check=1
  shift
fi
build="${1:-build}"
[ "$check" = 1 ] || cmake --build "$build" --target vellamor-headless
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# An empty working folder: every font comes from the build's staged data.
mkdir "$work/dir"
"$build/vellamor-headless" --dir "$work/dir" --data "$build/data" \
  --keys docs/font_samples.keys --png "$work/sheet.png"
if [ "$check" = 1 ]; then
  if ! cmp -s "$work/sheet.png" docs/font_samples.png; then
    echo "make_font_samples: docs/font_samples.png is not what the keys draw; run scripts/make_font_samples.sh" >&2
    exit 1
  fi
  echo "make_font_samples: docs/font_samples.png is up to date"
  exit 0
fi
cp "$work/sheet.png" docs/font_samples.png
echo "wrote docs/font_samples.png"
