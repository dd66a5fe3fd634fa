#!/usr/bin/env bash
# The terminal goes away under the game (its window is closed): the game
# notices at once and ends with status 129, whether it takes the hang-up
# signal or ignores it (as under nohup) and only sees its input end.
# Usage: bash terminal_hangup_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

hang_up() {
  local how=$1 wrapper=$2
  rm -f "$tmp/pid" "$tmp/status"
  tmx new-session -d -x 80 -y 24 -s "$how" \
    "sh -c '$wrapper echo \$\$ > $tmp/pid; \"\$0\" --seed 1; echo \$? > $tmp/status' '$zorka'" || {
    echo "cannot start tmux; skipping"
    exit 77
  }
  local deadline=$((SECONDS + 5))
  until tmx capture-pane -p -t "$how" | grep -qF "知力"; do
    ((SECONDS < deadline)) || {
      fail "$how: the game did not start"
      return
    }
    sleep 0.05
  done
  tmx kill-session -t "$how"
  deadline=$((SECONDS + 5))
  until [[ -s $tmp/status ]]; do
    ((SECONDS < deadline)) || {
      fail "$how: the game is still running after its terminal went away"
      return
    }
    sleep 0.05
  done
  [[ $(cat "$tmp/status") == 129 ]] || fail "$how: exit status $(cat "$tmp/status"), not 129"
}

# Keep the server alive while the sessions under test come and go.
tmx new-session -d -s keep "sleep 600"
# The wrapping shell catches the signal so that it lives on to write the
# status; the game itself starts with the signal at its default.
hang_up signal "trap : HUP;"
hang_up ignored 'trap "" HUP;'
finish
