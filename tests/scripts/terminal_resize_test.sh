#!/usr/bin/env bash
# Resizing: a terminal smaller than 80 x 24 gets a message in its own space
# and the game waits, dropping keys, until the terminal is large enough; then
# the screen comes back, centred in a larger terminal. A 24-line terminal
# shows the bottom row when it is in use.
# Usage: bash terminal_resize_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 24
run_in_shell "$zorka" --seed 7
wait_for "知力　" || exit 1
expect_at "ミルトラン・「ゾルカ」　第２章" 12 1

resize 50 20
wait_for "Terminal too small: 50x20." || fail "no message naming the size in a 50 x 20 terminal"
wait_for "needs 80x24" 1 || fail "the message does not name the size needed"
screen_text | grep -qF "ミルトラン" && fail "the game screen is still drawn in a terminal too small for it"
keys 7  # typed while the game cannot be seen: dropped

resize 80 23
wait_for "Terminal too small: 80x23." || fail "80 x 23 is still too small"

# Down to 20 x 5 the message fits whole, each size on one line.
resize 20 5
wait_for "20x5." || fail "the size is not whole on a 20 x 5 terminal: $(screen_text | tr '\n' '|')"
wait_for "80x24;" 1 || fail "the size needed is not whole on a 20 x 5 terminal: $(screen_text | tr '\n' '|')"
screen_text | grep -qF "larger." || fail "the message is cut short on a 20 x 5 terminal: $(screen_text | tr '\n' '|')"

resize 100 30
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

# Row 24 in an 80 x 24 terminal: while it holds text the view shows rows 1
# to 24; with 25 lines, all of them.
resize 80 24
keys clear Enter
run_in_shell "$scene" row24
wait_for "スペースキーを押して下さい" || exit 1
expect_at "BOTTOM ROW" 0 23
expect_at "スペースキーを押して下さい" 6 22
screen_text | grep -qF "TOP ROW" && fail "row 0 is still shown while row 24 is in use"
resize 80 25
wait_for "TOP ROW" || fail "row 0 does not come back with 25 lines"
expect_at "BOTTOM ROW" 0 24
kill -TERM "$pid"
wait_exit 5 || fail "the scene did not end on SIGTERM"
finish
