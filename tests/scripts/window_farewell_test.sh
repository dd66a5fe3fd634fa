#!/usr/bin/env bash
# Test labels: slow
# A whole game watched in the window (--replay, fast): it reaches the same
# farewell as the headless replay, dot for dot (in the blink's shown
# phase); the farewell then stays in the window, as the console kept it,
# until a key is pressed, and the game exits with status 0.
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=5

# A game played to its end by a fixed random key script, recorded.
python3 -c "
import random
r = random.Random(7)
print('049 \r\r' + ''.join(r.choice('2468 1\rny') for _ in range(20000)), end='')" >"$tmp/game.keys"
"$zorka" --headless --seed "$seed" --keys "$tmp/game.keys" --record "$tmp/game.rec" >/dev/null
status=$?
((status == 0)) || fail "the key script's game did not end (exit status $status)"
"$zorka" --headless --replay "$tmp/game.rec" --png "$tmp/farewell.png" >/dev/null || fail "headless replay failed"
start_game --replay "$tmp/game.rec" --speed 1000
shown=0
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
  capture "$tmp/window.png"
  # Its last line blinks; a look every 0.2 s finds it in the shown phase.
  if same_picture "$tmp/window.png" "$tmp/farewell.png"; then
    shown=1
    break
  fi
  sleep 0.2
done
((shown)) || fail "the window never showed the headless replay's farewell"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the window closed by itself after the farewell"
[[ $(xdotool getwindowname "$window") == *"any key"* ]] || fail "the title does not say that a key closes the window"
xdotool key space
game_ends 3
[[ $status == 0 ]] || fail "a key after the farewell gave '$status', not exit status 0 within 3 s"
finish
