#!/usr/bin/env bash
# Resizing: a terminal smaller than 80 x 24 gets a message in its own space
# and the game waits, dropping keys, until the terminal is large enough; then
# the screen comes back, centred in a larger terminal.
# Usage: bash terminal_resize_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 24
run_in_shell "$zorka" --seed 7
wait_for "知力　" || exit 1
expect_at "ミルトラン・「ゾルカ」　第２章" 12 1

tmx resize-window -t t -x 50 -y 20
wait_for "at least 80 x 24" || fail "no message in a 50 x 20 terminal"
wait_for "this one is 50 x" 1 || fail "the message does not name the size"
screen_text | grep -qF "ミルトラン" && fail "the game screen is still drawn in a terminal too small for it"
keys 7  # typed while the game cannot be seen: dropped

tmx resize-window -t t -x 80 -y 23
wait_for "this one is 80 x 23" || fail "80 x 23 is still too small"

tmx resize-window -t t -x 100 -y 30
wait_for "知力　" || fail "the screen does not come back after the resize"
expect_at "ミルトラン・「ゾルカ」　第２章" 22 3
expect_at "知力　" 26 12
[[ $(line 12) == *"知力　7"* ]] && fail "a key typed while the terminal was too small reached the game"
[[ $(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}') == "1 12 32" ]] ||
  fail "the cursor is not behind 知力 after the resize: $(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}')"
keys 9
wait_for "知力　9" || fail "keys do not reach the game after the resize"
expect_at "知力　9" 26 12

kill -TERM "$pid"
wait_exit 5 || fail "the game did not end on SIGTERM"
expect_sane_terminal SIGTERM
finish
