#!/bin/sh
# Draws docs/font_samples.png, the sample sheet of the shipped fonts, by running the
# key script docs/font_samples.keys through the headless runner of a build.
#
#   scripts/make_font_samples.sh [BUILD_FOLDER]     (default: build)
set -e
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target vellamor-headless
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# An empty working folder: every font comes from the build's staged data.
"$build/vellamor-headless" --dir "$work" --data "$build/data" \
  --keys docs/font_samples.keys --png docs/font_samples.png
echo "wrote docs/font_samples.png"
