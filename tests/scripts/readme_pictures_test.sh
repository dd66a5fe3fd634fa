#!/usr/bin/env bash
# The pictures in README.md are what the game draws now. Each picture is
#   <!-- picture: seed=N keys='PRINTF-FORMAT' -->
#   ![what it shows](docs/images/NAME.png)
# and must show the pixels of `zorka --headless --seed N --keys FILE --png OUT`,
# FILE holding the keys written by printf. Pixels are compared, not bytes,
# since another zlib may pack the same picture differently.
# Usage: bash readme_pictures_test.sh path/to/zorka [--update]
# Test labels: slow
#        --update writes the pictures instead of checking them.
set -uo pipefail

zorka=$1
update=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
pixels="python3 $root/tests/scripts/png_pixels.py"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
pictures=0

marker_re="^<!-- picture: seed=([0-9]+) keys='(.*)' -->$"
image_re='^!\[[^]]*\]\(([^)]+\.png)\)$'
line_no=0
pending=
while IFS= read -r line; do
  line_no=$((line_no + 1))
  if [[ -n $pending ]]; then
    read -r seed marker_line <<<"$pending"
    pending=
    if [[ ! $line =~ $image_re ]]; then
      echo "FAIL: README.md:$marker_line: the marker is not followed by a PNG image line"
      failures=$((failures + 1))
      continue
    fi
    picture=${BASH_REMATCH[1]}
    pictures=$((pictures + 1))
    # Status 3: the keys ran out where the picture is taken.
    "$zorka" --headless --seed "$seed" --keys "$tmp/keys.$marker_line" --png "$tmp/now.png" \
      </dev/null >/dev/null 2>"$tmp/err"
    status=$?
    if [[ $status -ne 0 && $status -ne 3 ]] || [[ ! -s $tmp/now.png ]]; then
      echo "FAIL: README.md:$marker_line: zorka wrote no picture (status $status)"
      cat "$tmp/err"
      failures=$((failures + 1))
      continue
    fi
    if [[ $update == --update ]]; then
      mkdir -p "$(dirname "$root/$picture")"
      cp "$tmp/now.png" "$root/$picture"
      echo "wrote $picture"
    elif [[ ! -f $root/$picture ]]; then
      echo "FAIL: README.md:$marker_line: $picture is missing (run this test with --update)"
      failures=$((failures + 1))
    elif [[ $($pixels "$tmp/now.png") != $($pixels "$root/$picture") ]]; then
      echo "FAIL: README.md:$marker_line: $picture is not what zorka draws now"
      echo "      (bash tests/scripts/readme_pictures_test.sh build/zorka --update makes it anew)"
      failures=$((failures + 1))
    fi
    rm -f "$tmp/now.png"
    continue
  fi
  if [[ $line =~ $marker_re ]]; then
    # shellcheck disable=SC2059  # the keys are a printf format on purpose
    printf "${BASH_REMATCH[2]}" >"$tmp/keys.$line_no"
    pending="${BASH_REMATCH[1]} $line_no"
  fi
done <"$root/README.md"

if [[ $pictures -eq 0 ]]; then
  echo "README.md shows no pictures; skipping"
  exit 77
fi
if [[ $failures -gt 0 ]]; then
  echo "$failures of $pictures README pictures are out of date"
  exit 1
fi
echo "$pictures README pictures match what zorka draws"
