#!/usr/bin/env bash
# Real play in an 80 x 24 terminal (tmux): the title, the prologue, the
# exploration screen and the battle that the first step south meets in maze 3, with the columns where the
# game puts them; then SIGTERM from outside ends the game with the terminal
# restored. CTRL+C, CTRL+Z and CTRL+\\ do nothing. The game runs in the C locale, so it must pick a UTF-8 one itself.
# Usage: bash terminal_play_test.sh path/to/zorka
# Test labels: slow
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 24
run_in_shell env -u LC_ALL -u LC_CTYPE LANG=C "$zorka" --seed 3

# The title, and the cursor shown for the ability digits.
wait_for "知力　" || exit 1
expect_at "ミルトラン・「ゾルカ」　第２章" 12 1
expect_at "（各項目とも最小０、最大９）" 14 9
wait_cursor 1 || fail "no cursor for the ability entry"
# The break keys are plain keys that the game ignores (they type nothing here).
keys C-c C-z 'C-\\'
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "CTRL+C, CTRL+Z or CTRL+\\ ended the game"
[[ $(ps -o stat= -p "$pid") == T* ]] && fail "CTRL+Z stopped the game"
keys 5
wait_for "知力　5" || fail "the digit is not echoed behind its label"
keys 4
wait_for "体力　4" || exit 1
keys 4
wait_for "スペースキーを押して下さい" || exit 1
expect_at "スペースキーを押して下さい" 6 23
keys Space

through_prologue || exit 1

# The exploration screen: the panels' columns.
wait_for " COMMAND ?" || exit 1
wait_cursor 1 || exit 1
expect_at "------ PLAYER's STATUS ------" 0 2
expect_at "LEVEL" 40 3
expect_at "=== ITEM ===" 40 5
expect_at "スッポンポン" 8 9
expect_at "このゲームの設定は" 60 10
expect_at "6･東へ移動" 36 19
[[ $(pane_format '#{cursor_y} #{cursor_x}') == "21 10" ]] || fail "cursor not behind ' COMMAND ?': $(pane_format '#{cursor_y} #{cursor_x}')"

keys 2

# A battle.
wait_for "暗イムが現れた！" || exit 1
expect_at "暗イムが現れた！" 0 18
keys Space
wait_for "< COMMAND LIST >" || exit 1
expect_at "3･ice_magic" 25 19
expect_at "6･pass" 65 19
keys 1
wait_for "あなたの攻撃：" || exit 1
wait_for "リターンキーを押して下さい" || exit 1
expect_at "あなたは暗イムに" 0 22

# SIGTERM from outside: the game ends, the shell's terminal is as it was.
kill -TERM "$pid"
wait_exit 5 || fail "the game did not end on SIGTERM"
wait_for "exit=143" 5 || fail "exit status after SIGTERM is not 128+15"
expect_sane_terminal SIGTERM
finish
