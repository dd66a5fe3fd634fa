#!/usr/bin/env bash
# An exported asciicast is valid asciicast v2 and, played into a real
# terminal (a tmux pane), ends on the screen the recorded game ended on.
# Usage: bash replay_asciicast_test.sh path/to/zorka
# Test labels: slow
set -uo pipefail

source "$(dirname "$0")/replay_common.bash"
command -v python3 >/dev/null || { echo "python3 is not installed; skipping"; exit 77; }

# Three games cut off: on the title (its "－" is drawn one column wide by
# many terminals, and full-width digits follow it), on the prologue's second
# page, and in the middle of a fight.
printf '44' >"$tmp/title.keys"
printf '445 \r' >"$tmp/prologue.keys"
printf '445 \r\r' >"$tmp/fight.keys"
for ((i = 0; i < 8; i++)); do printf '6 \r2 \r1\r' >>"$tmp/fight.keys"; done
compare=$(dirname "$0")/replay_screen_compare.py

check() {  # name
  local name=$1 status
  "$zorka" --headless --seed 5 --keys "$tmp/$name.keys" --record "$tmp/$name.zrk" --screen >"$tmp/$name.expected"
  status=$?
  [[ $status -eq 3 ]] || fail "$name: the key script's game exited $status, not 3"
  "$zorka" --replay "$tmp/$name.zrk" --asciicast "$tmp/$name.cast"
  status=$?
  [[ $status -eq 3 ]] || fail "$name: the export exited $status, not 3"

  # Valid v2: a header object, then [time, "o", text] events, times never going back.
  python3 - "$tmp/$name.cast" "$tmp/$name.output" <<'PY' || fail "$name: not valid asciicast v2"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert lines[-1] == "", "the file does not end with a line end"
header = json.loads(lines[0])
assert header["version"] == 2 and header["width"] == 80 and header["height"] == 25, header
last = 0.0
out = []
for line in lines[1:-1]:
    time, code, data = json.loads(line)
    assert isinstance(time, (int, float)) and time >= last, line
    assert code == "o" and isinstance(data, str), line
    last = time
    out.append(data)
assert last > 0, "no time passes"
open(sys.argv[2], "w", encoding="utf-8").write("".join(out))
PY

  # Play the output into a terminal and look at what it shows.
  T -f /dev/null new-session -d -x 80 -y 25 -s "$name" "cat '$tmp/$name.output'; sleep 60"
  sleep 1
  T capture-pane -p -t "$name" >"$tmp/$name.shown"
  if ! python3 "$compare" "$tmp/$name.expected" "$tmp/$name.shown" 25 >"$tmp/diff"; then
    fail "$name: the terminal does not show the game's last screen"
    cat "$tmp/diff"
  fi
}
check title
grep -q "ＰＣ.*９８版" "$tmp/title.shown" || fail "title: not the title screen"
check prologue
grep -q "取り戻すまで…" "$tmp/prologue.shown" || fail "prologue: not the prologue's last screen"
python3 -c 'import json,sys; t=[json.loads(l)[0] for l in open(sys.argv[1]).read().splitlines()[1:]]; sys.exit(t[-1] < 8)' \
  "$tmp/prologue.cast" || fail "prologue: the first page's 3 + 5 seconds are missing"
check fight
grep -q "スペースキーを押して下さい" "$tmp/fight.shown" || fail "fight: not the fight's last screen"

((failures == 0)) && echo "asciicast valid; played into tmux it ends on the game's last screen"
exit $((failures > 0))
