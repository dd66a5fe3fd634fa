#!/usr/bin/env bash
# The switches around the game in a real terminal (tmux): the power switch
# (CTRL+Q) asks over the bottom line and puts it back, and on y ends the game
# as SIGTERM does, with the recording intact; --mute keeps every bell from
# the terminal; on a vt100 no padding mark ($<5>) is ever printed.
# Usage: bash terminal_switches_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 25

# --- the power switch ---------------------------------------------------------
run_in_shell "$zorka" --seed 3 --record "$tmp/game.zrk"
wait_for "知力　" || exit 1
wait_cursor 1 || exit 1
keys 5
wait_for "知力　5" || exit 1
before=$(line 24)
keys C-q
wait_for "Switch zorka off?" || fail "the power switch asks nothing"
[[ $(line 24) == *"Switch zorka off?"* ]] || fail "the question is not on the bottom line: $(line 24)"
keys n
wait_gone "Switch zorka off?" || fail "the question stays after n"
[[ $(line 24) == "$before" ]] || fail "the bottom line is not put back: '$(line 24)'"
kill -0 "$pid" 2>/dev/null || fail "n switched the game off"
keys 4
wait_for "体力　4" || fail "the game does not go on after n"
keys C-q
wait_for "Switch zorka off?" || fail "the power switch asks nothing the second time"
keys y
wait_exit 5 || fail "y did not switch the game off"
wait_for "exit=143" 5 || fail "the power switch does not end as SIGTERM does"
expect_sane_terminal "the power switch"
"$zorka" --headless --replay "$tmp/game.zrk" >/dev/null 2>"$tmp/err"
status=$?
[[ $status -eq 3 && ! -s $tmp/err ]] ||
  fail "the recording does not replay after the power switch (exit $status): $(cat "$tmp/err")"
keys clear Enter

# --- --mute -------------------------------------------------------------------
# script(1) logs every byte the game writes to its terminal; the prompt
# rings the bell, unless muted.
if command -v script >/dev/null; then
  for mode in plain mute; do
    flag=""
    [[ $mode == mute ]] && flag=--mute
    keys clear Enter
    run_in_shell script -q -c "'$zorka --seed 3 $flag'" "$tmp/$mode.log"
    wait_for "知力　" || exit 1
    keys 4
    wait_for "知力　4" || exit 1
    keys 5
    wait_for "体力　5" || exit 1
    keys 4
    wait_for "スペースキーを押して下さい" || exit 1
    sleep 0.3
    keys C-q
    wait_for "Switch zorka off?" || exit 1
    keys y
    wait_exit 5 || fail "script did not end"
  done
  grep -q $'\a' "$tmp/plain.log" || fail "no bell reached the terminal without --mute (the check cannot see bells)"
  grep -q $'\a' "$tmp/mute.log" && fail "a bell reached the terminal with --mute"
else
  echo "script(1) is not installed: --mute not checked"
fi

# --- TERM=vt100: padding is never printed ------------------------------------
if infocmp vt100 >/dev/null 2>&1; then
  printf '454 \r\r' >"$tmp/keys"
  "$zorka" --headless --seed 3 --keys "$tmp/keys" --record "$tmp/short.zrk" >/dev/null
  keys clear Enter
  run_in_shell env TERM=vt100 "$zorka" --replay "$tmp/short.zrk" --speed 50
  wait_exit 20 || fail "the replay on a vt100 did not end"
  wait_for "exit=" 5
  screen_text | grep -qF '$<' && fail "padding printed on a vt100: $(screen_text | grep -F '$<')"
  wait_for " COMMAND ?" 1 || fail "the last screen is not left on a vt100"
  # The game itself, switched off: the terminal is put back without padding too.
  keys clear Enter
  run_in_shell env TERM=vt100 "$zorka" --seed 3
  wait_for "知力　" || exit 1
  keys C-q
  wait_for "Switch zorka off?" || exit 1
  keys y
  wait_exit 5 || fail "the game on a vt100 did not end"
  wait_for "exit=143" 5
  screen_text | grep -qF '$<' && fail "padding printed on a vt100: $(screen_text | grep -F '$<')"
else
  echo "no vt100 terminfo entry: padding not checked"
fi
finish
