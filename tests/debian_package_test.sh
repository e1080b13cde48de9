#!/usr/bin/env bash
# Builds the Debian package of a build folder in a temporary folder and checks it: its
# name and the runtime libraries it depends on, that it holds the program, the runner,
# their data, the desktop entry, the icons, the MIME type, the metainfo, the manual
# pages and the documentation under /usr and nothing elsewhere, that the unpacked tree
# passes appstreamcli's check of an installed tree, and that the packaged runner works
# with the packaged data.
#
# Usage: debian_package_test.sh <build-folder>
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 <build-folder>" >&2
  exit 1
fi
build=$(realpath "$1")
id=io.github.vellamor.Vellamor
for tool in cpack dpkg-deb appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "debian_package: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "debian_package: FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "debian_package: FAIL: cpack did not make the package" >&2
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
if ((${#debs[@]} != 1)); then
  echo "debian_package: FAIL: cpack made ${#debs[@]} packages, not one" >&2
  exit 1
fi
deb=${debs[0]}
echo "debian_package: $(basename "$deb")"

# --- The control fields -------------------------------------------------------------
[[ $(dpkg-deb -f "$deb" Package) == vellamor ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] ||
  fail "architecture $(dpkg-deb -f "$deb" Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16 libimagequant0 liblz4-1 libgomp1 libsdl2-image-2.0-0 \
  libgif7 libwebp7 libtiff6; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends '$depends' lacks $library"
done

# --- The files ----------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
expected=(
  ./usr/bin/vellamor
  ./usr/bin/vellamor-headless
  ./usr/bin/vellamor-convert
  ./usr/share/vellamor/Vellamor.pal
  ./usr/share/vellamor/vellamor.doc
  ./usr/share/vellamor/vellamor.end
  "./usr/share/applications/$id.desktop"
  "./usr/share/icons/hicolor/48x48/apps/$id.png"
  "./usr/share/icons/hicolor/256x256/apps/$id.png"
  "./usr/share/mime/packages/$id.xml"
  "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/man/man1/vellamor.1.gz
  ./usr/share/man/man1/vellamor-headless.1.gz
  ./usr/share/man/man1/vellamor-convert.1.gz
  ./usr/share/doc/vellamor/README.md
  ./usr/share/doc/vellamor/LICENSE
  ./usr/share/doc/vellamor/copyright
)
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if outside=$(grep -vE '^\./(usr/)?$|^\./usr/' "$work/contents"); then
  fail "files outside /usr: $outside"
fi
# The desktop files and icons go to their own places, not into the data folder.
if stray=$(grep -E '^\./usr/share/vellamor/(desktop|icons)/' "$work/contents"); then
  fail "source folders copied into the data folder: $stray"
fi

# --- The unpacked tree --------------------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
# The copyright file is machine-readable: the format line, then paragraphs of fields,
# every Files paragraph with its Copyright and License, every licence it names given
# in full in a paragraph of its own.
copyright=$work/root/usr/share/doc/vellamor/copyright
if [[ -f $copyright ]]; then
  if ! out=$(awk '
    BEGIN { RS = ""; FS = "\n" }
    NR == 1 && $1 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" {
      print "the first line is not the format line"; bad = 1 }
    {
      files = copyright = 0; licence = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^[ \t]/) continue
        if ($i !~ /^[A-Za-z-]+:/) { print "paragraph " NR ": not a field: " $i; bad = 1; continue }
        if ($i ~ /^Files:/) files = 1
        if ($i ~ /^Copyright:/) copyright = 1
        if ($i ~ /^License:/) {
          licence = $i; sub(/^License:[ \t]*/, "", licence)
          if (i < NF && $(i + 1) ~ /^ /) given[licence] = 1
        }
      }
      if (files && (!copyright || licence == "")) {
        print "paragraph " NR ": Files without Copyright and License"; bad = 1 }
      if (files) named[licence] = 1
    }
    END {
      for (n in named) if (!(n in given)) { print "licence " n " is not given in full"; bad = 1 }
      exit bad
    }' "$copyright"); then
    fail "the copyright file is not machine-readable: $out"
  fi
fi
if ! out=$(appstreamcli validate-tree --no-net --no-color "$work/root" 2>&1); then
  fail "appstreamcli validate-tree: $out"
elif grep -qE '^[EW]:' <<<"$out"; then
  fail "appstreamcli validate-tree warns: $out"
fi
# The packaged runner, in mode 6 with the packaged default palette: the palette is
# found (a missing one would leave every colour black) and the picture is written.
mkdir "$work/pictures"
if ! "$work/root/usr/bin/vellamor-headless" --dir "$work/pictures" \
  --data "$work/root/usr/share/vellamor" --keys - --dump "$work/dump.json" <<<"6"; then
  fail "the packaged vellamor-headless does not run"
elif ! grep -q '"rgbValues": *\[ *\[ *0, *0, *0 *\], *\[ *0, *0, *42 *\]' "$work/dump.json"; then
  fail "the packaged runner did not read the packaged Vellamor.pal"
fi

if ((failures)); then
  echo "debian_package: $failures check(s) failed" >&2
  exit 1
fi
echo "debian_package: PASS"
