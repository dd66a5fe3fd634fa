#!/usr/bin/env bash
# The committed Shift-JIS tables are what tools/gen_sjis_tables.py makes.
# Usage: bash sjis_tables_test.sh [path/to/zorka]   (the binary is not used)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tables=$root/src/text
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$root/tools/gen_sjis_tables.py" "$tmp" >/dev/null || {
  echo "FAIL: tools/gen_sjis_tables.py failed"
  exit 1
}
failures=0
for table in sjis_decode.inc sjis_encode.inc; do
  if [[ ! -s $tmp/$table ]]; then
    echo "FAIL: tools/gen_sjis_tables.py wrote no $table"
    failures=$((failures + 1))
  elif ! cmp -s "$tmp/$table" "$tables/$table"; then
    echo "FAIL: ${tables#"$root/"}/$table is not what tools/gen_sjis_tables.py makes"
    diff "$tmp/$table" "$tables/$table" | head -20
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "the Shift-JIS tables are what the generator makes"
