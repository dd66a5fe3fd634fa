#!/usr/bin/env bash
# Facts that the player's documents state about the mazes hold for the game:
# NOT-BUGS.md says that maze 47, and only maze 47, has no charm.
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

if [[ $failures -gt 0 ]]; then
  exit 1
fi
echo "maze 47 is the one maze without a charm, as NOT-BUGS.md says"
