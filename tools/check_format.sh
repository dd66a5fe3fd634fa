#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says
# (clang-format-14, so every machine agrees); with --fix, formats them.
# Usage: tools/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || format=clang-format
command -v "$format" >/dev/null || {
  echo "check_format: needs clang-format-14 (Debian package clang-format-14)" >&2
  exit 2
}
# The generated tables (.inc) are data, not code to format.
mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.cc' | LC_ALL=C sort)
((${#files[@]} > 0)) || {
  echo "check_format: no C++ files tracked here" >&2
  exit 2
}
if [[ ${1:-} == --fix ]]; then
  "$format" -i "${files[@]}"
  echo "check_format: formatted ${#files[@]} files"
elif "$format" --dry-run --Werror "${files[@]}"; then
  echo "check_format: all ${#files[@]} C++ files are formatted"
else
  echo "check_format: run tools/check_format.sh --fix" >&2
  exit 1
fi
