# Shared by the terminal tests (sourced, not run): a private tmux server with
# a shell in its one pane, and helpers that poll the pane instead of sleeping.
# The caller has set `zorka` to the binary under test.
set -uo pipefail

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed; skipping"
  exit 77
fi

build_dir=$(cd "$(dirname "$zorka")" && pwd)
scene=$build_dir/tests/terminal_scene
tmp=$(mktemp -d)
shells=0
socket=$tmp/tmux-0.sock
unset TMUX
term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen
printf 'set -g default-terminal %s\nset -g status off\nset -g escape-time 0\n' "$term" >"$tmp/tmux.conf"

tmx() { LC_ALL=C.UTF-8 tmux -u -S "$socket" -f "$tmp/tmux.conf" "$@"; }
cleanup() {
  local i
  for ((i = 0; i <= shells; i++)); do socket=$tmp/tmux-$i.sock tmx kill-server 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# start_shell COLUMNS LINES: the pane runs a plain shell of that size, on a
# tmux server of its own.
start_shell() {
  shells=$((shells + 1))
  socket=$tmp/tmux-$shells.sock
  tmx new-session -d -x "$1" -y "$2" -s t "env PS1='$ ' bash --norc --noprofile" || {
    echo "cannot start tmux; skipping"
    exit 77
  }
  wait_for '$' 5 >/dev/null
}

# run_in_shell COMMAND...: types a command line into the shell; the program's
# process id lands in $tmp/pid.
run_in_shell() {
  rm -f "$tmp/pid"
  keys "sh -c 'echo \$\$ > $tmp/pid; exec \"\$0\" \"\$@\"' $*; echo \"exit=\$?\"" Enter
  local deadline=$((SECONDS + 5))
  while [[ ! -s $tmp/pid ]] && ((SECONDS < deadline)); do sleep 0.05; done
  pid=$(cat "$tmp/pid" 2>/dev/null)
}

keys() { tmx send-keys -t t "$@"; }
screen_text() { tmx capture-pane -p -t t "$@"; }
# Line N (from 0) of the pane.
line() { screen_text | sed -n "$(($1 + 1))p"; }
pane_format() { tmx display-message -p -t t "$1"; }

# resize COLUMNS LINES: resizes the pane and waits until its terminal has
# the new size (tmux passes it on a moment later).
resize() {
  tmx resize-window -t t -x "$1" -y "$2"
  local tty size deadline=$((SECONDS + 5))
  tty=$(pane_format '#{pane_tty}')
  while ((SECONDS < deadline)); do
    size=$(stty -F "$tty" size 2>/dev/null || stty -f "$tty" size 2>/dev/null)
    [[ $size == "$2 $1" ]] && return 0
    sleep 0.05
  done
  echo "the pane did not get the size $1 x $2"
  return 1
}

shows() { screen_text | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
cursor_is() { [[ $(pane_format '#{cursor_flag}') == "$1" ]]; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT (a fixed string).
wait_for() {
  poll_until "${2:-10}" shows "$1" && return 0
  echo "timed out waiting for: $1"
  screen_text
  return 1
}

# type_until KEY TEXT: sends KEY until the pane shows TEXT. A key that
# arrives before the game reads (while it draws, or flushes the type-ahead
# as every read does) is thrown away, as on the original; under load a test
# cannot see that moment, so it types again, as a player would.
type_until() {
  local try
  for ((try = 0; try < 5; try++)); do
    keys "$1"
    wait_for "$2" 2 >/dev/null && return 0
  done
  wait_for "$2" 1
}

# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
  poll_until "${2:-10}" hides "$1" && return 0
  echo "timed out waiting for this to go: $1"
  return 1
}

# wait_cursor 0|1 [SECONDS]: until the pane's cursor is hidden (0) or shown (1).
wait_cursor() {
  poll_until "${2:-10}" cursor_is "$1" && return 0
  echo "timed out waiting for cursor_flag $1"
  return 1
}

# through_prologue: the prologue's two pages, each ended by RETURN once its
# prompt is up.
through_prologue() {
  wait_for "リターンキーを押して下さい" 20 || return 1
  keys Enter
  wait_gone "リターンキーを押して下さい" || return 1
  wait_for "リターンキーを押して下さい" 20 || return 1
  keys Enter
}

# wait_exit [SECONDS]: until the program started by run_in_shell has gone.
wait_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# column_of TEXT LINE: the terminal column (from 0) at which TEXT begins on
# the pane's line, counted in display columns (wcwidth, as the terminal
# counts them); -1 when it is not there.
column_of() {
  local text=$1 row
  row=$(line "$2")
  [[ $row == *"$text"* ]] || {
    echo -1
    return
  }
  "$scene" width "${row%%"$text"*}"
}

# expect_at TEXT COLUMN LINE: TEXT begins at that column of that line.
expect_at() {
  local got
  got=$(column_of "$1" "$3")
  [[ $got == "$2" ]] || fail "'$1' should begin at column $2 of line $3, found at $got: '$(line "$3")'"
}

# expect_sane_terminal: the shell's terminal is back in its ordinary mode.
expect_sane_terminal() {
  rm -f "$tmp/stty"
  keys "stty -a > $tmp/stty.part && mv $tmp/stty.part $tmp/stty" Enter
  local deadline=$((SECONDS + 5))
  while [[ ! -s $tmp/stty ]] && ((SECONDS < deadline)); do sleep 0.05; done
  [[ -s $tmp/stty ]] || {
    fail "the shell did not come back after $1"
    return
  }
  for flag in icanon echo isig icrnl opost ixon; do
    grep -qE "(^| )$flag( |$)" "$tmp/stty" || fail "terminal left without $flag after $1: $(tr '\n' ' ' <"$tmp/stty")"
  done
}
