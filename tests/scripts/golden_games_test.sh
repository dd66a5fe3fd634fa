#!/usr/bin/env bash
# Regression games: whole recorded games with a checkpoint at every key, one
# won and one lost in the first format and the won one in the second,
# replayed headless. Each must still end in its own
# ending and the farewell with every checkpoint agreeing (exit 0), and a
# copy with one checkpoint changed must be caught (exit 4).
# Usage: bash golden_games_test.sh path/to/zorka
set -uo pipefail

zorka=$1
data=$(cd "$(dirname "$0")/../data" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# recording | the ending's text, in the console stream
games=(
  "won_game.zrec|あなたはついに出口にたどりつきました。"
  "death_game.zrec|あなたは、出口にたどりつく前に力つきて死にました。"
  "won_game_v2.zrec|あなたはついに出口にたどりつきました。"
)
for game in "${games[@]}"; do
  file=$data/${game%%|*} ending=${game#*|}
  "$zorka" --headless --replay "$file" --stream "$tmp/stream" --screen >"$tmp/screen" 2>"$tmp/err"
  status=$?
  ((status == 0)) || fail "${file##*/}: replay exited $status: $(cat "$tmp/err")"
  head -1 "$tmp/screen" | grep -qF "ばいばいき〜ん！" || fail "${file##*/}: the replay did not end at the farewell"
  python3 -c 'import sys; sys.exit(sys.argv[1].encode("shift_jis") not in open(sys.argv[2], "rb").read())' \
    "$ending" "$tmp/stream" || fail "${file##*/}: the stream lacks the ending '$ending'"

  keys=$(grep -c '^key .* sum=' "$file")
  ((keys > 100)) || fail "${file##*/}: only $keys keys with checkpoints"
  grep -q '^end .*sum=' "$file" || fail "${file##*/}: no end line with a checkpoint"
  # The sum of the key line half-way through, changed in its last digit.
  line=$(grep -n '^key .* sum=' "$file" | sed -n "$((keys / 2))p" | cut -d: -f1)
  awk -v n="$line" 'NR == n { last = substr($0, length($0)); sub(/.$/, last == "0" ? "1" : "0") } { print }' \
    "$file" >"$tmp/edited.zrec"
  "$zorka" --headless --replay "$tmp/edited.zrec" >/dev/null 2>"$tmp/err"
  status=$?
  ((status == 4)) || fail "${file##*/}: a changed checkpoint on line $line gave exit $status, not 4"
  grep -q "line $line" "$tmp/err" || fail "${file##*/}: the mismatch does not name line $line: $(cat "$tmp/err")"
done

# The same games shown in English: the replay still agrees (the game state is
# the same in every language), reaches the English ending, and the console
# stream holds no byte above 7Fh: no text is left in Shift-JIS.
english=(
  "won_game.zrec|At long last, you have reached the exit."
  "death_game.zrec|You ran out of strength and died before reaching the exit."
)
for game in "${english[@]}"; do
  file=$data/${game%%|*} ending=${game#*|}
  "$zorka" --headless --replay "$file" --lang en --stream "$tmp/stream" --screen >"$tmp/screen" 2>"$tmp/err"
  status=$?
  ((status == 0)) || fail "${file##*/} in English: replay exited $status: $(cat "$tmp/err")"
  head -1 "$tmp/screen" | grep -qF "Bye-bye-kiiin!" || fail "${file##*/} in English: not at the farewell"
  grep -qF "$ending" "$tmp/stream" || fail "${file##*/} in English: the stream lacks the ending '$ending'"
  high=$(LC_ALL=C grep -c $'[\x80-\xff]' "$tmp/stream")
  ((high == 0)) || fail "${file##*/} in English: $high line(s) of the stream hold bytes above 7Fh"
done

# The won game of the first format cut after 300 keys and continued with the
# rest of its keys: the lines the continuation adds are computed as that
# format computes them, so the file is again the recorded game, every
# generator state and checksum as before, and replays to its end.
file=$data/won_game.zrec
awk '/^key /{ if (++n > 300) exit } { print }' "$file" >"$tmp/part.zrec"
grep '^key ' "$file" | tail -n +301 | cut -d' ' -f2 |
  python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read()))' >"$tmp/rest.keys"
"$zorka" --headless --continue "$tmp/part.zrec" --keys "$tmp/rest.keys" >/dev/null 2>"$tmp/err"
status=$?
((status == 0)) || fail "the first-format game continued exited $status: $(cat "$tmp/err")"
fields() { grep -E '^(key|end) ' "$1" | sed -E 's/ state=[0-9a-f]+//'; }
cmp -s <(fields "$file") <(fields "$tmp/part.zrec") ||
  fail "the continued first-format game's lines differ from the recorded game's: $(diff <(fields "$file") <(fields "$tmp/part.zrec") | head -3)"
head -1 "$tmp/part.zrec" | grep -qx 'zorka recording 1' || fail "the continued game's file changed its format line"
"$zorka" --headless --replay "$tmp/part.zrec" >/dev/null 2>"$tmp/err" ||
  fail "the continued first-format game does not replay: $(cat "$tmp/err")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "both regression games replay to their endings in both languages, and a changed checkpoint is caught"
