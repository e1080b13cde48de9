#!/usr/bin/env bash
# Checks the manual pages: each formats with groff (tables and all warnings on)
# without a single warning, and its compressed copy, the one installed, holds the same.
#
# Usage: man_pages_test.sh <folder-of-the-built-pages> <name>...
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 <folder-of-the-built-pages> <name>..." >&2
  exit 1
fi
folder=$1
shift
command -v groff >/dev/null 2>&1 ||
  { echo "man_pages: groff is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

failures=0
fail() {
  echo "man_pages: FAIL: $*" >&2
  failures=$((failures + 1))
}

for name in "$@"; do
  page=$folder/$name.1
  if [[ ! -f $page ]]; then
    fail "no page $page"
    continue
  fi
  if ! out=$(LC_ALL=C.UTF-8 groff -t -man -ww -z -K utf8 -Tutf8 "$page" 2>&1) || [[ -n $out ]]; then
    fail "$name.1 does not format cleanly: $out"
  fi
  if ! gzip -dc "$page.gz" 2>/dev/null | cmp -s - "$page"; then
    fail "$name.1.gz is not the page $name.1"
  fi
done

if ((failures)); then
  echo "man_pages: $failures check(s) failed" >&2
  exit 1
fi
echo "man_pages: PASS"
