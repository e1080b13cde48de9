#!/usr/bin/env bash
# The build reads only what it declares:
# - every source file of a library folder (and of tests/ and bench/) is named in its
#   folder's CMakeLists.txt, so that none silently belongs to no target;
# - a configure without the system data that the build reads (the console fonts, the
#   Hershey fonts) stops at configure time and names the Debian package to install.
#
# Usage: build_inputs_test.sh <source-folder>
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 <source-folder>" >&2
  exit 1
fi
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "build_inputs: FAIL: $*" >&2
  failures=$((failures + 1))
}

for folder in platform core palette tools files region text convert app tests bench; do
  lists=$source/$folder/CMakeLists.txt
  for file in "$source/$folder"/*.cpp; do
    name=$(basename "$file")
    grep -qE "(^|[[:space:](/])$name([[:space:])]|$)" "$lists" || fail "$folder/$name is in no list of $folder/CMakeLists.txt"
  done
done
if glob=$(grep -rn --include=CMakeLists.txt --include='*.cmake' 'file(GLOB' "$source" \
  --exclude-dir='build*'); then
  fail "sources gathered by a pattern: $glob"
fi

mkdir "$work/empty"
cases=("VELLAMOR_CONSOLE_FONTS console-setup-linux" "VELLAMOR_HERSHEY_FONTS hershey-fonts-data")
for case in "${cases[@]}"; do  # both configures at once
  read -r variable package <<<"$case"
  cmake -S "$source" -B "$work/build-$variable" "-D$variable=$work/empty" >"$work/$variable.log" 2>&1 &&
    touch "$work/$variable.configured" &
done
wait
for case in "${cases[@]}"; do
  read -r variable package <<<"$case"
  if [[ -e $work/$variable.configured ]]; then
    fail "a configure with an empty $variable succeeded"
  elif ! grep -q "$package" "$work/$variable.log"; then
    fail "a configure with an empty $variable does not name $package: $(cat "$work/$variable.log")"
  fi
done

if ((failures)); then
  echo "build_inputs: $failures check(s) failed" >&2
  exit 1
fi
echo "build_inputs: PASS"
