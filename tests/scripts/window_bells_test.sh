#!/usr/bin/env bash
# A fast replay in the window (--speed 100) rings far more bells than beeps
# can follow: those that would sound more than a moment after their picture
# are dropped, so the sound stops within a second of the replay's end
# instead of trailing it for seconds. The sound is SDL's disk audio driver's
# file (48 kHz, 16-bit, mono, written in real time), whose length when the
# window says the game is over marks the end.
zorka=$1
source "$(dirname "$0")/window_common.bash"
here=$(cd "$(dirname "$0")" && pwd)
seed=5

python3 -c "
import random
r = random.Random(7)
print('049 \r\r' + ''.join(r.choice('2468 1\rny') for _ in range(20000)), end='')" >"$tmp/game.keys"
"$zorka" --headless --seed "$seed" --keys "$tmp/game.keys" --record "$tmp/game.rec" >/dev/null
status=$?
((status == 0)) || fail "the key script's game did not end (exit status $status)"

start_game --replay "$tmp/game.rec" --speed 100
over() { [[ $(xdotool getwindowname "$window" 2>/dev/null) == *"any key"* ]]; }
poll_until 60 over || fail "the replay did not reach its end"
end_bytes=$(stat -c %s "$SDL_DISKAUDIOFILE")
sleep 3
xdotool key space
game_ends 5
[[ $status == 0 ]] || fail "the replay ended with status '$status', not 0"
python3 "$here/pcm_sounds.py" "$SDL_DISKAUDIOFILE" >"$tmp/sounds.txt"
python3 - "$tmp/sounds.txt" "$end_bytes" <<'PY' || fail "the bells trail the replay's end"
import sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
end_ms = int(sys.argv[2]) / 2 / 48000 * 1000
assert len(rows) > 10, f"only {len(rows)} sounds in the whole replay"
last = max(start + length for start, length, _ in rows)
print(f"{len(rows)} beeps; the replay ended at {end_ms:.0f} ms, the last beep at {last:.0f} ms")
assert last <= end_ms + 1000, f"sound went on {last - end_ms:.0f} ms after the end"
PY
finish
