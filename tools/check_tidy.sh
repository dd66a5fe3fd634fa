#!/usr/bin/env bash
# Runs clang-tidy (clang-tidy-14, with the checks of .clang-tidy) over every
# tracked C++ source of the game, the tests, the fuzz targets and the
# benchmarks, and fails on any warning. It configures a build of its own
# (nothing is compiled) for the compile commands.
# Usage: tools/check_tidy.sh [BUILD_DIR]     (default: build-tidy)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-tidy}
tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy" >/dev/null || {
  echo "check_tidy: needs clang-tidy-14 (Debian package clang-tidy-14)" >&2
  exit 2
}

# The benchmarks too, where Google Benchmark is installed.
options=(-DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DZORKA_TESTS=ON)
if ! cmake -S . -B "$build" "${options[@]}" -DZORKA_BENCH=ON >"$build.configure.log" 2>&1; then
  cmake -S . -B "$build" "${options[@]}" -DZORKA_BENCH=OFF >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log" >&2
    exit 2
  }
fi
rm -f "$build.configure.log"
# The one header made at build time: the skeleton frontend out of docs/HACKING.md.
if ! cmake --build "$build" --target docs_skeleton >"$build.generate.log" 2>&1; then
  cat "$build.generate.log" >&2
  exit 2
fi
rm -f "$build.generate.log"

# Every tracked source that the build compiles; those it does not (a
# frontend left out of this build) are named.
mapfile -t compiled < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])' "$build/compile_commands.json" | LC_ALL=C sort -u)
files=()
skipped=()
while read -r file; do
  if printf '%s\n' "${compiled[@]}" | grep -qxF "$root/$file"; then
    files+=("$root/$file")
  else
    skipped+=("$file")
  fi
done < <(git ls-files -- '*.cpp' '*.cc' | LC_ALL=C sort)
((${#skipped[@]} == 0)) || echo "check_tidy: not compiled in this build, not checked: ${skipped[*]}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$jobs" "$tidy" -p "$build" --quiet >"$log" 2>&1 || true
if grep -E '(warning|error):' "$log"; then
  echo "check_tidy: clang-tidy has something to say (above)" >&2
  exit 1
fi
echo "check_tidy: ${#files[@]} files, no warnings"
