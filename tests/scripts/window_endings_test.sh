#!/usr/bin/env bash
# How a game in the window ends from outside, each with the recording
# closed properly (its "interrupted" line written, and it replays to the
# screen it had reached):
# - SIGTERM: status 143, and SIGHUP: status 129, as in the terminal, also
#   while the power switch's question is up;
# - the window destroyed by another client, the connection closed by the
#   server (xdotool windowkill) and the X server gone: a hang-up, status
#   129, with one line on stderr.
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=42
build=$(dirname "$zorka")
expected title ''

# ends_as NAME STATUS LINES: the game has ended with STATUS and LINES lines
# on stderr, and its recording is closed and replays to the title.
ends_as() {
  game_ends 5
  [[ $status == "$2" ]] || fail "$1: exit status '$status', not $2"
  local lines
  lines=$(wc -l <"$tmp/game.err")
  [[ $lines == "$3" ]] || fail "$1: $lines lines on stderr, not $3: $(cat "$tmp/game.err")"
  [[ $(tail -1 "$tmp/$1.rec") == "# the game was interrupted here"* ]] || fail "$1: the recording was not closed as interrupted"
  "$zorka" --headless --replay "$tmp/$1.rec" --png "$tmp/$1.png" >/dev/null
  local replayed=$?
  ((replayed == 3)) || fail "$1: the recording replays with status $replayed, not 3"
  same_picture "$tmp/$1.png" "$tmp/title.png" || fail "$1: the recording does not replay to the title"
}

for case in TERM:143 HUP:129; do
  signal=${case%%:*}
  start_game --seed "$seed" --record "$tmp/$signal.rec"
  shows title || fail "$signal: the title is not the headless picture"
  kill -"$signal" "$game_pid"
  ends_as "$signal" "${case##*:}" 0
done

# A signal while the power switch asks ends the game all the same.
start_game --seed "$seed" --record "$tmp/asking.rec"
shows title || fail "asking: the title is not the headless picture"
xdotool key ctrl+q
sleep 0.5
kill -TERM "$game_pid"
ends_as asking 143 0

start_game --seed "$seed" --record "$tmp/destroyed.rec"
shows title || fail "destroyed: the title is not the headless picture"
"$build/tests/x_close_window" --destroy "$window"
ends_as destroyed 129 1

start_game --seed "$seed" --record "$tmp/killed.rec"
shows title || fail "killed: the title is not the headless picture"
xdotool windowkill "$window"
ends_as killed 129 1

# Last, as it takes the display with it.
start_game --seed "$seed" --record "$tmp/server.rec"
shows title || fail "server: the title is not the headless picture"
kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
ends_as server 129 1
finish
