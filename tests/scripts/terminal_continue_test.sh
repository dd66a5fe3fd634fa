#!/usr/bin/env bash
# Continuing a game in a real terminal (tmux): a recorded game switched off
# names the command that continues it; `zorka --continue` brings the game
# back where it stopped and appends to the same file, which then replays as
# the game played in one run; while it runs, the file is locked; a kill -9
# leaves a recording that replays up to its last whole key; it goes on in
# another language; a recording that disagrees is refused. Without a
# recording the power switch says that the game will be lost.
# Usage: bash terminal_continue_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 25
game=$tmp/game.zrk
# The farewell line is longer than the terminal is wide: read it unwrapped.
shows_joined() { screen_text -J | grep -qF -- "$1"; }

# --- without a recording, the game will be lost -------------------------------
run_in_shell "$zorka" --seed 3
wait_for "知力　" || exit 1
wait_cursor 1 || exit 1
keys C-q
wait_for "Switch zorka off?" || fail "the power switch asks nothing"
shows "The game will be lost" || fail "the question does not say the game will be lost: $(line 24)"
keys y
wait_exit 5 || fail "y did not switch the game off"
keys clear Enter

# --- recorded, switched off, continued ------------------------------------------
run_in_shell "$zorka" --seed 3 --record "$game"
wait_for "知力　" || exit 1
wait_cursor 1 || exit 1
keys 4
wait_for "知力　4" || exit 1
keys C-q
wait_for "Switch zorka off?" || exit 1
hides "The game will be lost" || fail "a recorded game's question says it will be lost"
keys y
wait_exit 5 || fail "y did not switch the game off"
poll_until 5 shows_joined "go on with it with zorka --continue $game)" || fail "the farewell line does not name the command that continues the game"

keys clear Enter
run_in_shell "$zorka" --continue "$game"
wait_for "知力　4" 10 || fail "the continued game does not show where it stopped"
wait_cursor 1 || exit 1
keys 5
wait_for "体力　5" || fail "the continued game does not go on"
# Another zorka cannot go on with the same file meanwhile.
printf 9 >"$tmp/nine"
"$zorka" --headless --continue "$game" --keys "$tmp/nine" >/dev/null 2>"$tmp/err"
status=$?
[[ $status -eq 2 && $(cat "$tmp/err") == *"being recorded by another running zorka"* ]] ||
  fail "a second zorka continued a game being recorded (exit $status): $(cat "$tmp/err")"
keys C-q
wait_for "Switch zorka off?" || exit 1
keys y
wait_exit 5 || fail "y did not switch the continued game off"
poll_until 5 shows_joined "go on with it with zorka --continue $game)" || fail "the continued game's farewell line does not name the command"

grep -q '^# continued .* UTC in the terminal frontend$' "$game" || fail "no continuation note: $(grep '^#' "$game")"
# The file is one recording: the game of the keys 4 and 5 played in one run.
printf 45 >"$tmp/keys"
"$zorka" --headless --seed 3 --keys "$tmp/keys" --record "$tmp/one.zrk" --screen >"$tmp/one.screen"
"$zorka" --headless --replay "$game" --screen >"$tmp/replay.screen" 2>"$tmp/err"
status=$?
[[ $status -eq 3 && ! -s $tmp/err ]] || fail "the continued recording does not replay (exit $status): $(cat "$tmp/err")"
cmp -s "$tmp/one.screen" "$tmp/replay.screen" || fail "the continued recording ends on another screen than one run"
diff <(grep -v '^#' "$tmp/one.zrk") <(grep -v '^#' "$game") >/dev/null ||
  fail "the continued recording's keys and checkpoints are not those of one run"

# --- a recording that disagrees: one line, the file and the terminal as they were --
sed 's/^\(key 35 rng=\)\(.\)/\1x\2/; s/rng=x0/rng=1/; s/rng=x[^0]/rng=0/' "$game" >"$tmp/bad.zrk"
cmp -s "$game" "$tmp/bad.zrk" && fail "the test could not change a checkpoint"
cp "$tmp/bad.zrk" "$tmp/bad.before"
keys clear Enter
run_in_shell "$zorka" --continue "$tmp/bad.zrk"
wait_exit 10 || fail "a recording that disagrees did not end the run"
wait_for "exit=4" 5 || fail "a recording that disagrees did not give exit status 4"
shows "in another state than recorded" || fail "no line on the disagreement: $(screen_text)"
cmp -s "$tmp/bad.zrk" "$tmp/bad.before" || fail "a refused continuation changed the file"
expect_sane_terminal "a refused continuation"

# --- kill -9 during the continued part ------------------------------------------
keys clear Enter
run_in_shell "$zorka" --continue "$game"
wait_for "体力　5" 10 || exit 1
wait_cursor 1 || exit 1
keys 4
wait_for "スペースキーを押して下さい" || fail "the game does not go on the second time"
kill -9 "$pid"
wait_exit 5 || fail "kill -9 did not end the game"
keys reset Enter
[[ $(grep -c '^key ' "$game") -eq 3 ]] || fail "the killed game's recording does not hold its three keys"
"$zorka" --headless --replay "$game" --screen >"$tmp/killed.screen" 2>"$tmp/err"
status=$?
[[ $status -eq 3 && ! -s $tmp/err ]] || fail "the killed game's recording does not replay (exit $status): $(cat "$tmp/err")"
grep -q "スペースキーを押して下さい" "$tmp/killed.screen" || fail "the killed game's replay stops before its last key"
# It goes on again: the lock went with the killed process.
printf ' ' >"$tmp/space"
"$zorka" --headless --continue "$game" --keys "$tmp/space" >/dev/null 2>"$tmp/err"
status=$?
[[ $status -eq 3 ]] || fail "the killed game does not continue (exit $status): $(cat "$tmp/err")"

# --- in another language --------------------------------------------------------
keys clear Enter
run_in_shell "$zorka" --continue "$game" --lang en
wait_for "But that was a naive idea." 10 || fail "the game continued with --lang en is not shown in English"
wait_for "Please press RETURN" || exit 1
keys Enter
wait_for "He was at a loss." || fail "the game continued in English does not go on"
keys C-q
wait_for "Switch zorka off?" || exit 1
keys y
wait_exit 5 || fail "y did not switch the English game off"
# Its state checkpoints hold in the recording's language, and its screens
# are those of the same keys played in one run.
printf '454 \r' >"$tmp/keys"
for lang in ja en; do
  "$zorka" --headless --seed 3 --keys "$tmp/keys" --lang "$lang" --screen >"$tmp/one.$lang"
  "$zorka" --headless --replay "$game" --lang "$lang" --screen >"$tmp/replay.$lang" 2>"$tmp/err"
  status=$?
  [[ $status -eq 3 && ! -s $tmp/err ]] || fail "the recording continued in English does not replay in $lang (exit $status): $(cat "$tmp/err")"
  cmp -s "$tmp/one.$lang" "$tmp/replay.$lang" || fail "the recording continued in English replays in $lang to another screen"
done

finish
