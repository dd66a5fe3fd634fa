# Shared by the measuring tools (sourced, not run): a private tmux server on
# the socket file $tmux_socket, whose session "m" the tool starts, and helpers
# that poll its pane instead of sleeping. A wait that runs out of time ends
# the tool (exit 1), saying what it waited for.
command -v tmux >/dev/null || {
  echo "needs tmux" >&2
  exit 2
}
unset TMUX
tmux_socket=${tmux_socket:-}

tmx() { LC_ALL=C.UTF-8 tmux -u -S "$tmux_socket" -f /dev/null "$@"; }
pane_text() { tmx capture-pane -p -t m 2>/dev/null; }
cursor_flag() { tmx display-message -p -t m '#{cursor_flag}'; }

# wait_for TEXT [SECONDS] [POLL]: until the pane shows TEXT (a fixed string),
# looking every POLL seconds (default 0.05).
wait_for() {
  local deadline=$((SECONDS + ${2:-20}))
  until pane_text | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || {
      echo "timed out waiting for: $1" >&2
      exit 1
    }
    sleep "${3:-0.05}"
  done
}

# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
  local deadline=$((SECONDS + ${2:-20}))
  while pane_text | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || {
      echo "timed out waiting for this to go: $1" >&2
      exit 1
    }
    sleep 0.05
  done
}

# wait_cursor 0|1 [SECONDS]: until the pane's cursor is hidden (0) or shown (1).
wait_cursor() {
  local deadline=$((SECONDS + ${2:-20}))
  until [[ $(cursor_flag) == "$1" ]]; do
    ((SECONDS < deadline)) || {
      echo "timed out waiting for cursor_flag $1" >&2
      exit 1
    }
    sleep 0.02
  done
}
