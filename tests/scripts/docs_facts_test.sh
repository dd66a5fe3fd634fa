#!/usr/bin/env bash
# Facts that the player's documents state about the mazes hold for the game:
# NOT-BUGS.md says that maze 47, and only maze 47, has no charm; KEYS.md
# quotes the power switch's questions as the game asks them.
# Usage: bash docs_facts_test.sh path/to/zorka
set -uo pipefail

zorka=$1
docs=$(cd "$(dirname "$0")/../.." && pwd)/docs
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

maps=$("$zorka" --maze all </dev/null) || { echo "FAIL: zorka --maze all failed"; exit 1; }
# The map rows of each maze lie between its "maze N" line and its legend.
without_charm=$(awk '/^maze / { maze = $2; charm[maze] = 0; next }
                     /^# wall/ { next }
                     /C/ { charm[maze] = 1 }
                     END { for (m in charm) if (!charm[m]) print m }' <<<"$maps" | sort -n | tr '\n' ' ')
[[ $(grep -c '^maze ' <<<"$maps") -eq 256 ]] || fail "zorka --maze all did not print 256 mazes"
[[ $without_charm == "47 " ]] || fail "mazes without a charm: '${without_charm}', NOT-BUGS.md says only 47"
grep -q 'Maze 47 has no charm' "$docs/NOT-BUGS.md" || fail "NOT-BUGS.md no longer names maze 47; update this test"

# docs/KEYS.md quotes the power switch's questions: each must be the game's own.
switch=$(cd "$(dirname "$0")/../.." && pwd)/src/frontend/live/power_switch.hpp
questions=$(grep -oE '"Switch [^"]*"' "$switch")
[[ $(wc -l <<<"$questions") -eq 3 ]] || fail "expected the power switch's three questions in $switch"
while IFS= read -r question; do
  grep -qF "$question" "$docs/KEYS.md" || fail "docs/KEYS.md does not quote the power switch's $question"
done <<<"$questions"
quoted=$(grep -oE '"Switch [^"]*"' "$docs/KEYS.md")
while IFS= read -r question; do
  grep -qxF "$question" <<<"$questions" || fail "docs/KEYS.md quotes $question, which the power switch never asks"
done <<<"$quoted"

if [[ $failures -gt 0 ]]; then
  exit 1
fi
echo "maze 47 is the one maze without a charm, as NOT-BUGS.md says"
