#!/usr/bin/env bash
# The screens the terminal shows, attributes included, stay exactly as they
# were: each is captured from an 80 x 25 tmux pane with its colours and
# attributes, read cell by cell (a blank's invisible foreground aside), and
# compared with the capture kept in tests/data/screens/NAME.TERM.txt, for TERM set to
# tmux-256color and to xterm-256color (and the farewell also on a terminal
# without an alternate screen, where it stays as drawn).
#
# The screens and the keys that lead to them (maze 2):
#   title      the title with the ability entry waiting for 知力
#   ability    5 4 4: the three abilities entered, the space-key prompt
#   maze       SPACE, RETURN, RETURN: the exploration screen at its command
#   encounter  6 6: the monster met on the second step east
#   battle     SPACE: the battle's command list
#   victory    the victory ending's yellow band (terminal_scene victory)
#   farewell   the farewell left in the terminal (terminal_scene farewell)
# ZORKA_SCREENS_CAPTURE=DIR writes the captures to DIR instead of comparing.
# Usage: bash terminal_screens_test.sh path/to/zorka
# Test labels: slow
zorka=$1
source "$(dirname "$0")/terminal_common.bash"
[[ -x $scene ]] || {
  echo "FAIL: $scene is not built"
  exit 1
}
fixtures=$(cd "$(dirname "$0")/../data/screens" && pwd)
capture_to=${ZORKA_SCREENS_CAPTURE:-}
# Compared cell by cell: character, colours and attributes (screen_cells.py).
cells=$(dirname "$0")/screen_cells.py
command -v python3 >/dev/null || {
  echo "python3 is not installed; skipping"
  exit 77
}
[[ -n $capture_to ]] && mkdir -p "$capture_to"

# The pane with its attributes and trailing blanks, once it has stood still.
still_screen() {
  local before after i
  before=$(screen_text -e -N)
  for ((i = 0; i < 100; i++)); do
    sleep 0.2
    after=$(screen_text -e -N)
    [[ $after == "$before" ]] && break
    before=$after
  done
  printf '%s\n' "$after"
}

# check NAME TERM [TEXT]: the still pane (from the line holding TEXT on, if
# given, up to the shell's exit line) is the kept capture NAME.TERM.
check() {
  local got
  got=$(still_screen)
  [[ -n ${3:-} ]] && got=$(sed -n "/$3/,/exit=/p" <<<"$got" | grep -v 'exit=')
  if [[ -n $capture_to ]]; then
    printf '%s\n' "$got" >"$capture_to/$1.$2.txt"
    return
  fi
  printf '%s\n' "$got" >"$tmp/got"
  if ! diff <(python3 "$cells" "$fixtures/$1.$2.txt") <(python3 "$cells" "$tmp/got") >"$tmp/diff"; then
    fail "$1 with TERM=$2 differs from its kept capture:"
    head -20 "$tmp/diff"
  fi
}

# ready TEXT: the pane shows TEXT and the game waits for a typed key.
ready() { wait_for "$1" 20 && wait_cursor 1; }

for term in tmux-256color xterm-256color; do
  infocmp "$term" >/dev/null 2>&1 || {
    echo "no terminfo for $term; skipping it"
    continue
  }
  start_shell 80 25
  run_in_shell env TERM=$term "$zorka" --seed 2
  ready "知力　" || exit 1
  check title "$term"
  type_until 5 "知力　5" || exit 1
  ready "体力　" || exit 1
  type_until 4 "体力　4" || exit 1
  ready "時の運" || exit 1
  type_until 4 "スペースキーを押して下さい" || exit 1
  check ability "$term"
  keys Space
  through_prologue || exit 1
  ready " COMMAND ?" || exit 1
  check maze "$term"
  keys 6
  wait_cursor 0 && ready " COMMAND ?" || exit 1
  keys 6
  wait_for "が現れた！" 20 && wait_for "スペースキーを押して下さい" || exit 1
  check encounter "$term"
  keys Space
  ready "< COMMAND LIST >" || exit 1
  check battle "$term"
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"

  start_shell 80 25
  run_in_shell env TERM=$term "$scene" victory
  wait_for "スペースキーを押して下さい" || exit 1
  check victory "$term"
  kill -TERM "$pid"
  wait_exit 5 || fail "the victory scene did not end on SIGTERM"

  start_shell 80 25
  run_in_shell env TERM=$term "$scene" farewell
  wait_for "exit=0" 10 || fail "no exit status 0 after the farewell"
  check farewell "$term" "ばいばいき〜ん！"
done

# Without an alternate screen the farewell stays as the game drew it.
start_shell 80 25
run_in_shell env TERM=linux "$scene" farewell
wait_for "exit=0" 10 || fail "no exit status 0 after the farewell"
check farewell-drawn linux "ばいばいき〜ん！"
finish
