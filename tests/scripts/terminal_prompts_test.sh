#!/usr/bin/env bash
# One tap is one key, in a terminal that reports no releases (tmux): one
# RETURN after a battle's killing blow leaves the victory text at its prompt,
# and one RETURN after a lethal trap leaves the death text at its prompt,
# each as the headless run of the same keys shows it; RETURN held down (sent
# at a keyboard's repeat pace) still runs on through both. The break keys
# at the ability entry leave the screen and the cursor as they were.
# Usage: bash terminal_prompts_test.sh path/to/zorka [SCENARIO]
# Test labels: slow
# Test scenarios: break_keys victory_once victory_held death_once death_held
zorka=$1
source "$(dirname "$0")/terminal_common.bash"
compare=$(dirname "$0")/replay_screen_compare.py

# The headless screen after the key script $2 of maze $1.
headless_screen() {
  printf '%b' "$2" >"$tmp/keys"
  "$zorka" --headless --seed "$1" --keys "$tmp/keys" --screen >"$tmp/expected"
}
# The pane matches the headless screen (for a few seconds at most).
expect_headless_screen() {
  local deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    screen_text >"$tmp/shown"
    python3 "$compare" "$tmp/expected" "$tmp/shown" 25 >"$tmp/diff" && return 0
    sleep 0.1
  done
  fail "$1:"
  cat "$tmp/diff"
}
prompt() { wait_for "$1キーを押して下さい" "${2:-20}" || fail "no $1 prompt"; }
# RETURN as a keyboard sends it while the key is held: the press, the first
# repeat half a second later, then 30 a second.
hold_return() {
  keys Enter
  sleep 0.5
  local i
  for ((i = 0; i < $1; i++)); do
    keys Enter
    sleep 0.033
  done
}
# From the title to the first command of maze $1: abilities 4 5 4, the
# prologue's two pages.
start_game() {
  run_in_shell "$zorka" --seed "$1"
  wait_for "知力　" || exit 1
  wait_cursor 1 || exit 1
  keys 4
  wait_for "知力　4" || exit 1
  keys 5
  wait_for "体力　5" || exit 1
  keys 4
  prompt スペース
  keys Space
  prompt リターン
  keys Enter
  wait_gone "リターンキーを押して下さい" || exit 1
  prompt リターン
  keys Enter
  wait_for " COMMAND ?" 20 || exit 1
  wait_cursor 1 || exit 1
}
# In maze 29 the first step south meets a slime that two attacks kill.
to_the_killing_blow() {
  start_game 29
  keys 2
  prompt スペース
  keys Space
  wait_for "< COMMAND LIST >" || exit 1
  wait_cursor 1 || exit 1
  keys 1
  prompt リターン
  keys Enter
  prompt スペース
  keys Space
  wait_for "< COMMAND LIST >" || exit 1
  wait_cursor 1 || exit 1
  keys 1
  wait_for "あなたは暗イムに6のダメージを与えた。" || exit 1
  prompt リターン
}
# In maze 112 four traps in a row kill the hero.
to_the_last_trap() {
  start_game 112
  local step
  for step in 2 2 8; do
    keys "$step"
    prompt リターン
    keys Enter
    wait_gone "リターンキーを押して下さい" || exit 1
    wait_for " COMMAND ?" 20 || exit 1
    wait_cursor 1 || exit 1
  done
  keys 2
  prompt リターン
}

# The break keys at the ability entry: nothing echoed, nothing moved.
scenario_break_keys() {
  run_in_shell "$zorka" --seed 29
  wait_for "知力　" || exit 1
  wait_cursor 1 || exit 1
  keys 4
  wait_for "知力　4" || exit 1
  before=$(screen_text)
  cursor=$(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}')
  keys C-c C-z 'C-\'
  sleep 0.5
  [[ $(screen_text) == "$before" ]] || fail "a break key changed the screen: $(screen_text | sed -n 12,14p)"
  [[ $(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}') == "$cursor" ]] ||
    fail "a break key moved the cursor: $(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}'), was $cursor"
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"
  keys clear Enter
}

# One RETURN on the killing blow's prompt: the victory text stays at its prompt.
scenario_victory_once() {
  to_the_killing_blow
  headless_screen 29 '454 \r\r2 1\r 1\r'
  keys Enter
  wait_for "暗イムを倒した！！" || fail "no victory text after one RETURN"
  sleep 0.5
  expect_headless_screen "one RETURN after the killing blow does not stop at the victory text"
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"
  keys clear Enter
}

# RETURN held down there runs on through the victory prompt to the next turn.
scenario_victory_held() {
  to_the_killing_blow
  hold_return 20
  wait_for " COMMAND ?" 5 || fail "RETURN held down did not run on past the victory text"
  [[ $(line 4) == *"EXP       1"* ]] || fail "no experience after running on: $(line 4)"
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"
  keys clear Enter
}

# One RETURN on the last trap's prompt: the death text stays at its prompt.
scenario_death_once() {
  to_the_last_trap
  headless_screen 112 '454 \r\r2\r2\r8\r2\r'
  keys Enter
  wait_for "力つきて死にました。" || fail "no death text after one RETURN"
  sleep 0.5
  expect_headless_screen "one RETURN after the lethal trap does not stop at the death text"
  kill -0 "$pid" 2>/dev/null || fail "the game ended on one RETURN"
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"
  keys clear Enter
}

# RETURN held down there runs on through the death text to the farewell.
scenario_death_held() {
  to_the_last_trap
  hold_return 20
  wait_exit 10 || fail "RETURN held down did not run on to the farewell"
  wait_for "exit=0" 5 || fail "the game did not end with the farewell"
  wait_for "presented by." 1 || fail "the farewell is not left on the terminal"
}

start_shell 80 25
run_scenarios "${2:-}"
