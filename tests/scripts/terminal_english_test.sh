#!/usr/bin/env bash
# Real play in English in an 80 x 24 terminal (tmux): the title, the ability
# entry, the prologue, the exploration screen and the battle that the first
# step south meets in maze 3, each English text where the original puts its
# Japanese one; then SIGTERM ends the game.
# Usage: bash terminal_english_test.sh path/to/zorka
# Test labels: slow
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 24
run_in_shell "$zorka" --seed 3 --lang en

wait_for "Wits" || exit 1
expect_at 'Miltran: "Zorka"  Chapter 2' 12 1
expect_at "(each at least 0, at most 9)" 14 9
keys 5
wait_for "Wits  5" || fail "the digit is not echoed behind its label"
keys 4
wait_for "Brawn 4" || exit 1
keys 4
wait_for "Please press SPACE" || exit 1
expect_at "Please press SPACE" 6 23
keys Space

wait_for "Please press RETURN" 20 || exit 1
expect_at "  Once there was an adventurer" 0 0
keys Enter
wait_gone "Please press RETURN" || exit 1
wait_for "Please press RETURN" 20 || exit 1
keys Enter

wait_for " COMMAND ?" || exit 1
expect_at "------ PLAYER's STATUS ------" 0 2
expect_at "Birthday Suit" 8 9
expect_at "Any resemblance to" 60 10
expect_at "6:Go east" 36 19
[[ $(pane_format '#{cursor_y} #{cursor_x}') == "21 10" ]] || fail "cursor not behind ' COMMAND ?': $(pane_format '#{cursor_y} #{cursor_x}')"

keys 2
wait_for "Dim Slime appeared!" || exit 1
expect_at "Dim Slime appeared!" 0 18
keys Space
wait_for "< COMMAND LIST >" || exit 1
expect_at "3:Ice spell" 25 19
keys 1
wait_for "You attacked:" || exit 1
wait_for "Please press RETURN" || exit 1
expect_at "You hit Dim Slime for" 0 22

kill -TERM "$pid"
wait_exit 5 || fail "the game did not end on SIGTERM"
expect_sane_terminal SIGTERM
finish
