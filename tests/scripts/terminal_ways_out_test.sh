#!/usr/bin/env bash
# Every way out leaves the terminal as it was, and SIGTSTP / SIGCONT hand it
# back and take it again: the real binary on a pseudo-terminal, seen through
# a terminal emulator model (pyte). See terminal_ways_out.py.
# Usage: bash terminal_ways_out_test.sh path/to/zorka
set -uo pipefail
zorka=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import pyte' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [[ -z $python ]]; then
  echo "no python3 with pyte (python3-pyte); skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PYTHONPATH=$here "$python" "$here/terminal_ways_out.py" "$zorka" "$here/../data" "$tmp"
