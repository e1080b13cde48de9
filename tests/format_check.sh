#!/bin/bash
# Fails when clang-format would change any C++ source of the project.
set -euo pipefail
cd "$1"
mapfile -t files < <(find app core tools region files text palette platform tests bench extras \
  -name '*.cpp' -o -name '*.h' | sort)
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format_check: run 'make format' to fix the files above" >&2
  exit 1
fi
echo "format_check: ${#files[@]} files clean"
