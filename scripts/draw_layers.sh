#!/usr/bin/env bash
# Draws the house: which source folder includes headers of which other folder, each
# folder in its layer. With --check, fails when a folder includes a folder that is
# not below it (the libraries link only downward, so such an include is a slip).
#
# Usage: draw_layers.sh [--check] [source-root]
set -euo pipefail
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Layers, bottom first; a folder may include its own layer's folder and any below.
layers=("platform" "core" "palette" "tools files" "region text convert" "app")
declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do level[$folder]=$i; done
done
# Folders beside the house: build-time generators use the libraries; tests and
# benchmarks may use everything.
declare -A beside=([extras]="platform core files" [tests]="*" [bench]="*")

edges=$(for folder in "${!level[@]}" "${!beside[@]}"; do
  [[ -d $folder ]] || continue
  grep -rhoE '^#include "[a-z_]+/' --include='*.cpp' --include='*.h' "$folder" 2>/dev/null |
    sed -E 's/#include "([a-z_]+)\//\1/' | grep -vx "$folder" | sort | uniq -c |
    awk -v from="$folder" '{ print from, $2, $1 }' || true
done | sort)

bad=0
echo "The house, top layer first (folder -> folders it includes):"
for ((i = ${#layers[@]} - 1; i >= 0; i--)); do
  for folder in ${layers[$i]}; do
    [[ -d $folder ]] || continue
    targets=$(awk -v f="$folder" '$1 == f { printf "%s%s", sep, $2; sep = " " }' <<<"$edges")
    printf '  %-9s layer %d -> %s\n' "$folder" "$i" "${targets:-(nothing)}"
  done
done
for folder in "${!beside[@]}"; do
  [[ -d $folder ]] || continue
  targets=$(awk -v f="$folder" '$1 == f { printf "%s%s", sep, $2; sep = " " }' <<<"$edges")
  printf '  %-9s beside  -> %s\n' "$folder" "${targets:-(nothing)}"
done

while read -r from to count; do
  [[ -n $from ]] || continue
  if [[ -n ${level[$from]:-} ]]; then
    if [[ -z ${level[$to]:-} || ${level[$to]} -gt ${level[$from]} ||
          (${level[$to]} -eq ${level[$from]} && $to != "$from") ]]; then
      echo "upward or sideways: $from includes $to ($count times)"
      bad=1
    fi
  elif [[ ${beside[$from]} != "*" && " ${beside[$from]} " != *" $to "* ]]; then
    echo "not allowed: $from includes $to ($count times)"
    bad=1
  fi
done <<<"$edges"

if ((check && bad)); then
  echo "draw_layers: a folder includes a folder above it" >&2
  exit 1
fi
((check)) && echo "draw_layers: every folder includes only the folders below it"
exit 0
