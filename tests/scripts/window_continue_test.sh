#!/usr/bin/env bash
# Continuing a game in a real window under Xvfb: a recorded game whose
# window is closed names the command that continues it; `zorka --window
# --continue` shows the game where it stopped, dot for dot the headless
# picture of the same keys, plays on and appends to the file, which then
# replays to the screen of the game played in one run.
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=42

expected abilities '544'
expected page1 '544 '

start_game --seed "$seed" --record "$tmp/game.rec"
xdotool key 5
sleep 0.3
xdotool key 4
sleep 0.3
xdotool key 4
shows abilities || fail "the space prompt after the abilities is not the headless picture"
"$close_window" "$window" || fail "could not ask the window to close"
game_ends 3
[[ $status == 129 ]] || fail "closing the window gave '$status', not exit status 129"
grep -qF "go on with it with zorka --continue $tmp/game.rec)" "$tmp/game.out" ||
  fail "the farewell line does not name the command that continues the game: $(cat "$tmp/game.out")"

start_game --continue "$tmp/game.rec"
shows abilities 20 || fail "the continued game does not show where it stopped"
xdotool key space
shows page1 20 || fail "the continued game does not go on to the prologue"
"$close_window" "$window" || fail "could not ask the window to close"
game_ends 3
[[ $status == 129 ]] || fail "closing the continued game's window gave '$status', not 129"
[[ -s $tmp/game.err ]] && fail "stderr was not empty: $(cat "$tmp/game.err")"

grep -q '^# continued .* UTC in the window frontend$' "$tmp/game.rec" || fail "no continuation note: $(grep '^#' "$tmp/game.rec")"
"$zorka" --headless --replay "$tmp/game.rec" --png "$tmp/replayed.png" >/dev/null 2>"$tmp/replay.err"
status=$?
[[ $status == 3 ]] || fail "the continued recording replayed with exit status $status: $(cat "$tmp/replay.err")"
same_picture "$tmp/replayed.png" "$tmp/page1.png" || fail "the continued recording does not replay to the last screen"

finish
