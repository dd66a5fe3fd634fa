#!/usr/bin/env bash
# Scenes that real play reaches only late, shown by the game's own code
# through the terminal frontend (tests/frontend/terminal_scene.cpp):
# - a battle with the monster whose name holds the narrow-drawn ×, in a
#   100 x 30 terminal (the screen centred): its text and the panels keep
#   their columns; the battle runs on to the farewell, which stays readable,
#   in its colours, after the program has ended, with the terminal restored;
# - the victory ending's solid yellow band in 80 x 24, in colour and on a
#   monochrome terminal; SIGHUP from outside and a crash (SIGABRT) restore
#   the terminal.
# Usage: bash terminal_scenes_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"
[[ -x $scene ]] || {
  echo "FAIL: $scene is not built"
  exit 1
}

# --- The battle, centred in 100 x 30: column 0 is at 10, row 0 at line 2.
start_shell 100 30
run_in_shell "$scene" battle
wait_for "が現れた！" || exit 1
expect_at "気ち×" 10 20
expect_at "が現れた！" 24 20
expect_at "LEVEL" 50 5
expect_at "このゲームの設定は" 70 12
keys Space
wait_for "< COMMAND LIST >" || exit 1
expect_at "6･pass" 75 21
keys 1
wait_for "のダメージを与えた。" || exit 1
expect_at "あなたは気ち×" 10 24
expect_at "科学者に" 26 24
expect_at "ATTACK" 10 6
# On to the farewell: answer whatever prompt comes.
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
  text=$(screen_text)
  if [[ $text == *"スペースキーを押して下さい"* ]]; then
    keys Space
  elif [[ $text == *"リターンキーを押して下さい"* ]]; then
    keys Enter
  fi
  sleep 0.3
done
wait_exit 1 || fail "the battle did not end"
wait_for "exit=0" 5 || fail "no exit status 0 after the farewell"
wait_for "ばいばいき〜ん！" 1 || fail "the farewell is not left on the screen"
wait_for "presented by." 1 || fail "the farewell's second line is not left on the screen"
[[ $(column_of "presented by." "$(($(screen_text | grep -n "ばいばいき〜ん！" | cut -d: -f1 | tail -1)))") == 0 ]] ||
  fail "the farewell's second line does not follow its first"
# Its colours stay too: the credit blinks in cyan (plain or bright), and the
# terminal's own colours are back after it.
credit=$(screen_text -e | grep -F "presented" | tail -1)
[[ $credit == *$'\e[5m'* && $credit =~ $'\e['(36|96)m ]] ||
  fail "the credit is not left blinking in cyan: $(cat -v <<<"$credit")"
prompt_line=$(screen_text -e | grep -A1 -F "presented" | tail -1)
[[ $prompt_line != *$'\e[5m'* && ! $prompt_line =~ $'\e['(3[0-7]|9[0-7])m ]] ||
  fail "the terminal's colours are not back after the farewell: $(cat -v <<<"$prompt_line")"
expect_sane_terminal "the farewell"

# A terminal without an alternate screen (the Linux console): the farewell
# stays where it was drawn, at the top, and the shell goes on below it.
keys clear Enter
wait_gone "ばいばいき〜ん！" 5 || exit 1
run_in_shell env TERM=linux "$scene" farewell
wait_for "exit=0" 5 || fail "no exit status 0 after the farewell"
expect_at "ばいばいき〜ん！" 10 2
expect_at "presented by." 10 3
[[ $(line 4) == "exit=0" ]] || fail "the shell does not go on right below the farewell: '$(line 4)'"

# --- The victory band in 80 x 24, in colour.
band_check() {
  wait_for "スペースキーを押して下さい" || return 1
  local band first
  band=$(screen_text -e -N | head -23)
  first=$(head -1 <<<"$band")
  [[ $first =~ ^$'\e'\[[0-9\;]*m(.*)$ ]] || {
    fail "$1: the band's first row has no attributes: $(cat -v <<<"$first")"
    return
  }
  [[ $first == *"$2"* ]] || fail "$1: the band is not $3: $(cat -v <<<"$first" | cut -c1-60)"
  [[ ${first##*m} == "$(printf '%80s' '')" ]] || fail "$1: the band's first row is not 80 blanks"
  local blank_rows
  blank_rows=$(tail -n +2 <<<"$band" | grep -cx " \{80\}")
  [[ $blank_rows == 22 ]] || fail "$1: rows 1..22 should go on filled with the band, $blank_rows do"
}
start_shell 80 24
run_in_shell "$scene" victory
band_check colour $'\e[30m' "black on yellow"
[[ $(screen_text -e | head -1) =~ $'\e'\[(43|103)m ]] || fail "the band's background is not yellow"
expect_at "スペースキーを押して下さい" 6 23

# SIGHUP from outside.
kill -HUP "$pid"
wait_exit 5 || fail "the game did not end on SIGHUP"
wait_for "exit=129" 5 || fail "exit status after SIGHUP is not 128+1"
expect_sane_terminal SIGHUP

# --- A monochrome terminal shows the band in reverse video.
keys "clear; ulimit -c 0" Enter
run_in_shell env TERM=vt100 "$scene" victory
band_check monochrome $'\e[7m' "reverse video"
# A crash: the handler puts the terminal back before the process dies.
kill -ABRT "$pid"
wait_exit 5 || fail "the game did not end on SIGABRT"
expect_sane_terminal "a crash"
finish
