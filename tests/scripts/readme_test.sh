#!/usr/bin/env bash
# What README.md shows is real. Each block marked
#   <!-- screen: seed=N keys='PRINTF-FORMAT' -->
# must be what `zorka --headless --seed N --keys FILE --screen` prints, FILE
# holding the keys written by printf; each block marked
#   <!-- output: ARGS -->
# must be what `zorka ARGS` prints. Trailing empty lines are left out.
# Usage: bash readme_test.sh path/to/zorka
set -uo pipefail

zorka=$1
readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
blocks=0

trim_trailing_empty_lines() { sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

screen_re="^<!-- screen: seed=([0-9]+) keys='(.*)' -->$"
output_re="^<!-- output: (.*) -->$"
line_no=0
in_block=0
while IFS= read -r line; do
  line_no=$((line_no + 1))
  if [[ $in_block -eq 0 && ($line =~ $screen_re || $line =~ $output_re) ]]; then
    if [[ $line =~ $screen_re ]]; then
      # shellcheck disable=SC2059  # the keys are a printf format on purpose
      printf "${BASH_REMATCH[2]}" >"$tmp/keys.$line_no"
      command=(--headless --seed "${BASH_REMATCH[1]}" --keys "$tmp/keys.$line_no" --screen)
    else
      [[ $line =~ $output_re ]]
      read -r -a command <<<"${BASH_REMATCH[1]}"
    fi
    marker_line=$line_no
    in_block=1
    : >"$tmp/expected"
    continue
  fi
  if [[ $in_block -eq 1 ]]; then
    [[ $line == '```'* ]] || { echo "FAIL: README.md:$marker_line: the marker is not followed by a code block"; failures=$((failures + 1)); in_block=0; continue; }
    in_block=2
    continue
  fi
  if [[ $in_block -eq 2 ]]; then
    if [[ $line == '```' ]]; then
      in_block=0
      blocks=$((blocks + 1))
      "$zorka" "${command[@]}" </dev/null 2>"$tmp/err" |
        trim_trailing_empty_lines >"$tmp/actual"
      trim_trailing_empty_lines <"$tmp/expected" >"$tmp/expected.trimmed"
      if ! diff -u --label "README.md:$marker_line" --label "zorka ${command[*]}" \
        "$tmp/expected.trimmed" "$tmp/actual" >"$tmp/diff"; then
        echo "FAIL: the block at README.md:$marker_line is not what zorka prints now"
        echo "      (lines with + are what the game shows; put them in the README block):"
        cat "$tmp/diff" "$tmp/err"
        failures=$((failures + 1))
      fi
    else
      printf '%s\n' "$line" >>"$tmp/expected"
    fi
  fi
done <"$readme"

if [[ $blocks -eq 0 ]]; then
  echo "README.md shows no screen or output; skipping"
  exit 77
fi
if [[ $failures -gt 0 ]]; then
  echo "$failures of $blocks README blocks are out of date"
  exit 1
fi
echo "$blocks README blocks match what zorka prints"
