#!/usr/bin/env bash
# A game recorded onto a disk that fills up: the failed write is one line
# and exit status 2, and the recording replays to its last whole line. A
# stream that does not fit leaves no file at all. The small disk is a tmpfs
# of a few pages in a mount namespace of the test's own (as root, or in a
# user namespace); where neither can be made the test is skipped.
# Usage: bash disk_full_test.sh path/to/zorka
set -uo pipefail
zorka=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/small"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# in_small_disk COMMAND: runs COMMAND with a tmpfs on $tmp/small that has
# one page (4 KiB) left free.
in_small_disk() {
  local mount="mount -t tmpfs -o size=64k zorka-test '$tmp/small' && cd '$tmp' &&
    { head -c 1048576 /dev/zero >small/.fill 2>/dev/null; truncate -s -4096 small/.fill; } && $1"
  if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    unshare -m sh -c "$mount"
  else
    unshare -r -m sh -c "$mount"
  fi
}
command -v mount >/dev/null || skip "mount is not installed (apt-get install mount)"
if ! in_small_disk "touch small/probe && test -e small/probe" 2>/dev/null; then
  echo "cannot mount a small tmpfs here (no root, no user namespaces); skipping"
  exit 77
fi

# A sturdy character who stays put and fights whatever comes: a recording
# far larger than the room left.
keys="094 "$'\r\r'
for ((i = 0; i < 600; i++)); do keys+="1 "$'\r'; done
printf '%s' "$keys" >"$tmp/long.keys"

in_small_disk "'$zorka' --headless --seed 1 --keys long.keys --record small/game.zrk 2>err; echo \$? >status;
  cp small/game.zrk saved.zrk; ls -a small >names"
[[ $(cat "$tmp/status") == 2 ]] || fail "a full disk gives exit status $(cat "$tmp/status"), not 2"
grep -q "^zorka: small/game.zrk: cannot write: No space left on device; the recording holds the game up to key [0-9]*$" \
  "$tmp/err" || fail "not the one line about the full disk: $(cat "$tmp/err")"
[[ $(wc -l <"$tmp/err") == 1 ]] || fail "more than one line: $(cat "$tmp/err")"
[[ -s $tmp/saved.zrk && $(tail -c 1 "$tmp/saved.zrk" | od -An -c | tr -d ' ') == '\n' ]] ||
  fail "the recording does not end in a whole line"
"$zorka" --headless --replay "$tmp/saved.zrk" >/dev/null 2>"$tmp/replay.err"
status=$?
[[ $status == 3 && ! -s $tmp/replay.err ]] || fail "the saved recording does not replay ($status): $(cat "$tmp/replay.err")"
held=$(grep -o 'up to key [0-9]*' "$tmp/err" | grep -o '[0-9]*$')
lines=$(grep -c '^key ' "$tmp/saved.zrk")
[[ $held == "$lines" ]] || fail "the message says $held keys, the file holds $lines"

in_small_disk "'$zorka' --headless --seed 1 --keys long.keys --stream small/game.bin 2>err; echo \$? >status;
  ls -a small >names"
[[ $(cat "$tmp/status") == 2 ]] || fail "a stream onto a full disk gives exit status $(cat "$tmp/status"), not 2"
grep -q "small/game.bin: cannot write: No space left on device" "$tmp/err" || fail "stream: $(cat "$tmp/err")"
[[ $(grep -cv '^\.\.\?$\|^\.fill$' "$tmp/names") == 0 ]] || fail "a stream that did not fit left files: $(cat "$tmp/names")"

# A disk with no room at all: the recording never gets its header, so no
# file is left to block the name, and the message says nothing was recorded.
in_small_disk "head -c 8192 /dev/zero >small/.rest 2>/dev/null;
  '$zorka' --headless --seed 1 --keys long.keys --record small/game.zrk 2>err; echo \$? >status; ls -a small >names"
[[ $(cat "$tmp/status") == 2 ]] || fail "a recording onto a full disk gives exit status $(cat "$tmp/status"), not 2"
grep -q "^zorka: small/game.zrk: cannot write: No space left on device; nothing was recorded$" "$tmp/err" ||
  fail "not the one line saying nothing was recorded: $(cat "$tmp/err")"
[[ $(grep -cv '^\.\.\?$\|^\.fill$\|^\.rest$' "$tmp/names") == 0 ]] ||
  fail "a recording that got no header left files: $(cat "$tmp/names")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
