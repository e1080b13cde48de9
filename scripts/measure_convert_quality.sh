#!/usr/bin/env bash
# Measures the converter against ImageMagick's and pngquant's remaps of real pictures
# (Debian's photographs and artwork: scripts/install-deps.sh test installs them): for
# each mode, dithered and not, the mean CIEDE2000 difference per pixel of the
# converter's picture and of the best remap, and their ratio. See
# bench/convert_quality.cpp for how the peers' palettes are chosen.
#
# Usage: measure_convert_quality.sh [build-folder] [OPTION]... [PICTURE...]
#   (default build; options as vellamor_convert_quality's: --verbose, --jobs N,
#   --modes DIGITS, --peers FILE, --converter PROGRAM)
# The build folder is configured with the benchmarks and the tool built in it.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=build
if [[ $# -gt 0 && $1 != -* && -d $1 ]]; then
  build=$1
  shift
fi
for tool in convert pngquant; do
  command -v "$tool" >/dev/null || {
    echo "measure_convert_quality: no $tool (scripts/install-deps.sh test)" >&2
    exit 1
  }
done
cmake -S "$here" -B "$build" -DVELLAMOR_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target vellamor_convert_quality -j "$(nproc)" >/dev/null
exec "$build/bench/vellamor_convert_quality" "$@"
