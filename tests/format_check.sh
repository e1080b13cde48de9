#!/bin/bash
# Fails when clang-format would change any C++ source of the project.
set -euo pipefail
cd "$1"
mapfile -t files < <(find app core tools region files text palette platform convert tests bench \
  extras -name '*.cpp' -o -name '*.h' | sort)
# A batch of files to each processor.
if ! printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run --Werror; then
  echo "format_check: run 'make format' to fix the files above" >&2
  exit 1
fi
echo "format_check: ${#files[@]} files clean"
