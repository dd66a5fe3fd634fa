#!/usr/bin/env bash
# libpng (and zlib with it) is loaded only when a picture is written: the
# binary does not need it to start, a run without --png never loads it, and
# --png still writes a PNG.
# Usage: bash png_on_demand_test.sh path/to/zorka
set -uo pipefail

zorka=${1:?usage: png_on_demand_test.sh path/to/zorka}
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# The loader's report of the libraries it loads is glibc's (LD_DEBUG). Its
# version is read whole before it is looked at: grep -q stops at the first
# match, and under pipefail the SIGPIPE that ldd may then get would make the
# test skip itself on a machine where it can run.
loader=$(ldd --version 2>&1 || true)
if ! command -v readelf >/dev/null || ! readelf -h "$zorka" >/dev/null 2>&1 || ! grep -qi 'glibc\|gnu libc' <<<"$loader"; then
  echo "skipped: needs an ELF binary, readelf and glibc's loader"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

needed=$(readelf -d "$zorka" | grep NEEDED)
grep -q 'libpng\|libz\.' <<<"$needed" && fail "the binary needs libpng or zlib to start: $needed"

loaded() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -o 'calling init: [^ ]*' | sed 's/calling init: //'; }

version_libs=$(loaded "$zorka" --version)
[ -n "$version_libs" ] || fail "LD_DEBUG reported no libraries at all for --version"
grep -q 'libpng\|libz\.' <<<"$version_libs" && fail "--version loads libpng or zlib: $version_libs"

printf '1' >"$tmp/keys"
game_libs=$(loaded "$zorka" --headless --seed 3 --keys "$tmp/keys" --screen)
grep -q 'libpng' <<<"$game_libs" && fail "a headless game without --png loads libpng"

png_libs=$(loaded "$zorka" --headless --seed 3 --keys "$tmp/keys" --png "$tmp/screen.png")
grep -q 'libpng' <<<"$png_libs" || fail "--png did not load libpng: $png_libs"
[ "$(head -c 8 "$tmp/screen.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "--png wrote no PNG"

finish
