#!/usr/bin/env bash
# The committed font table is what tools/gen_font_table.py makes from the
# Shinonome fonts. Skipped where the fonts are not installed (Debian package
# xfonts-shinonome): the build never needs them.
# Usage: bash font_table_test.sh [path/to/zorka]   (the binary is not used)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
fonts=${ZORKA_FONT_DIR:-/usr/share/fonts/X11/misc}
if [[ ! -f $fonts/shnmk16.pcf.gz || ! -f $fonts/shnm8x16r.pcf.gz ]]; then
  echo "the Shinonome fonts are not in $fonts; skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$root/tools/gen_font_table.py" "$fonts" "$tmp/font_16dot.inc" >/dev/null || {
  echo "FAIL: tools/gen_font_table.py failed"
  exit 1
}
if ! cmp -s "$tmp/font_16dot.inc" "$root/src/frontend/shared/font_16dot.inc"; then
  echo "FAIL: src/frontend/shared/font_16dot.inc is not what tools/gen_font_table.py makes from $fonts"
  diff "$tmp/font_16dot.inc" "$root/src/frontend/shared/font_16dot.inc" | head -20
  exit 1
fi
echo "the font table is what the generator makes from the installed fonts"
