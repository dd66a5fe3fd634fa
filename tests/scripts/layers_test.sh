#!/usr/bin/env bash
# The sources keep to the layer map (tools/check_layers.py), and the check
# catches an include that crosses it: in a copy of src/, each planted include
# below must make it fail and name the file and line.
# Usage: bash layers_test.sh [path/to/zorka]   (the binary is not used)
# Test labels: slow
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tools/check_layers.py
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

python3 "$check" "$root" || fail "the sources cross the layers"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# file that gets the include | the include: one above, one past the layer below, one sideways
plants=(
  "machine/text_screen.cpp|platform/library.hpp"
  "platform/console.cpp|core/game.hpp"
  "core/program_flow.cpp|machine/machine.hpp"
  "frontend/live/live_driver.cpp|frontend/terminal/key_decoder.hpp"
  "frontend/terminal/key_decoder.cpp|frontend/headless/script_driver.hpp"
  "frontend/shared/pixel_screen.cpp|app/command_line.hpp"
  "app/command_line.cpp|session/session.hpp"
)
for plant in "${plants[@]}"; do
  file=${plant%%|*} include=${plant#*|}
  rm -rf "$tmp/src" && cp -r "$root/src" "$tmp/src"
  printf '#include "%s"\n' "$include" >>"$tmp/src/$file"
  lines=$(wc -l <"$tmp/src/$file")
  if output=$(python3 "$check" "$tmp" 2>&1); then
    fail "src/$file including $include passed the check"
  elif ! grep -qF "src/$file:$lines:" <<<"$output"; then
    fail "the check failed on src/$file including $include without naming it: $output"
  fi
done

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the layers hold, and each planted include was caught"
