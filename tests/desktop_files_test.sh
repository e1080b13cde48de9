#!/usr/bin/env bash
# Checks the desktop integration files: desktop-file-validate and appstreamcli pass
# on them without a warning, and the desktop entry, the metainfo, the MIME type and the
# icons agree on their names, so that a desktop finds one from the other.
#
# Usage: desktop_files_test.sh <source-folder>
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 <source-folder>" >&2
  exit 1
fi
src=$1
id=io.github.vellamor.Vellamor
desktop=$src/data/desktop/$id.desktop
metainfo=$src/data/desktop/$id.metainfo.xml
mime=$src/data/desktop/$id.xml
for tool in desktop-file-validate appstreamcli xmllint identify; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "desktop_files: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

failures=0
fail() {
  echo "desktop_files: FAIL: $*" >&2
  failures=$((failures + 1))
}
# The value of KEY in the [Desktop Entry] group.
entry() { sed -n "s/^$1=//p" "$desktop"; }
# The text of the nodes that an XPath finds, namespaces ignored, one per line.
xpath() { xmllint --xpath "$2" "$1" 2>/dev/null | sed 's/^ *//'; }

# --- The validators ----------------------------------------------------------------
# desktop-file-validate exits 0 after hints and warnings: any output counts.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $out ]]; then
  fail "desktop-file-validate: $out"
fi
# appstreamcli fails on warnings and errors; its info and pedantic notes are allowed.
if ! out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
  fail "appstreamcli validate: $out"
elif grep -qE '^[EW]:' <<<"$out"; then
  fail "appstreamcli validate warns: $out"
fi
xmllint --noout "$mime" || fail "the MIME file is not well-formed XML"

# --- Names that must agree ---------------------------------------------------------
mime_type=$(xpath "$mime" 'string(//*[local-name()="mime-type"]/@type)')
[[ $mime_type == application/x-vellamor-screen ]] || fail "MIME type is '$mime_type'"
[[ $(xpath "$mime" 'string(//*[local-name()="glob"]/@pattern)') == '*.scn' ]] ||
  fail "the MIME type's glob is not *.scn"

[[ $(entry Exec) == "vellamor %f" ]] || fail "Exec is '$(entry Exec)'"
[[ $(entry Icon) == "$id" ]] || fail "Icon is '$(entry Icon)', not $id"
[[ ";$(entry MimeType)" == *";$mime_type;"* ]] || fail "MimeType '$(entry MimeType)' lacks $mime_type"
categories=$(entry Categories)
for category in Graphics 2DGraphics RasterGraphics; do
  [[ ";$categories" == *";$category;"* ]] || fail "Categories '$categories' lack $category"
  [[ $(xpath "$metainfo" "count(//categories/category[text()='$category'])") == 1 ]] ||
    fail "the metainfo's categories lack $category"
done

[[ $(xpath "$metainfo" 'string(/component/id)') == "$id" ]] || fail "the metainfo's id is not $id"
[[ $(xpath "$metainfo" 'string(//launchable[@type="desktop-id"])') == "$id.desktop" ]] ||
  fail "the metainfo does not launch $id.desktop"
[[ $(xpath "$metainfo" 'string(//provides/mediatype)') == "$mime_type" ]] ||
  fail "the metainfo does not provide $mime_type"
for binary in vellamor vellamor-headless; do
  [[ $(xpath "$metainfo" "count(//provides/binary[text()='$binary'])") == 1 ]] ||
    fail "the metainfo does not provide the binary $binary"
done

# --- The icons: the named size, with transparency ------------------------------------
for size in 48 256; do
  icon=$src/data/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $icon ]]; then
    fail "no icon $icon"
    continue
  fi
  read -r width height opaque < <(identify -format '%w %h %[opaque]\n' "$icon")
  [[ "$width x $height" == "$size x $size" ]] || fail "$icon is $width x $height"
  [[ ${opaque,,} == false ]] || fail "$icon has no transparent pixels"
done

if ((failures)); then
  echo "desktop_files: $failures check(s) failed" >&2
  exit 1
fi
echo "desktop_files: PASS"
