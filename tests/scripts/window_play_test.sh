#!/usr/bin/env bash
# Test labels: slow
# The game in a real window under Xvfb, typed at with xdotool, one tap per
# key: every screen it stops at equals the headless --png of the same keys
# dot for dot (scale 1). SPACE held together with the comma key (the same
# key group) does not end the space prompt, and letting go of the comma
# does. Closing the window ends the game at once with exit status 129, and
# the recording made up to there replays to the same screen.
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=42

expected title ''
expected first_digit '5'
expected abilities '544'
expected page1 '544 '
expected page2 '544 \r'
expected maze '544 \r\r'
expected step '544 \r\r6'

start_game --seed "$seed" --record "$tmp/game.rec"
shows title || fail "the title screen is not the headless picture"
xdotool key 5
shows first_digit || fail "the first digit's echo is not the headless picture"
xdotool key 4
sleep 0.3
xdotool key 4
shows abilities || fail "the space prompt after the abilities is not the headless picture"

# The comma first, then SPACE: both held, the prompt must not end.
xdotool keydown comma
sleep 0.2
xdotool keydown space
sleep 1.5
capture "$tmp/held.png"
same_picture "$tmp/held.png" "$tmp/abilities.png" || fail "SPACE held with the comma ended the space prompt"
xdotool keyup comma
shows page1 20 || fail "letting go of the comma did not end the space prompt (or page 1 differs)"
xdotool keyup space

xdotool key Return
shows page2 20 || fail "the prologue's second page is not the headless picture"
xdotool key Return
shows maze 10 || fail "the first maze turn is not the headless picture"
xdotool key 6
shows step 10 || fail "the turn after a step east is not the headless picture"

# Closing the window: the game ends promptly, as at a hang-up.
"$close_window" "$window" || fail "could not ask the window to close"
game_ends 3
[[ $status == 129 ]] || fail "closing the window gave '$status', not exit status 129 within 3 s"
[[ -s $tmp/game.err ]] && fail "stderr was not empty: $(cat "$tmp/game.err")"
"$zorka" --headless --replay "$tmp/game.rec" --png "$tmp/replayed.png" >/dev/null
status=$?
[[ $status == 3 ]] || fail "the recording replayed with exit status $status, not 3 (ends before the game)"
same_picture "$tmp/replayed.png" "$tmp/step.png" || fail "the recording does not replay to the last screen"

finish
