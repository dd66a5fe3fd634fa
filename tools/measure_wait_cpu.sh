#!/usr/bin/env bash
# Measures what live play costs while it waits, and what one turn sends:
# - the CPU time the game uses in 10 seconds at a key prompt (the prologue's
#   return-key prompt, which watches the key matrix) and at the exploration
#   command (a key read), as a share of one core;
# - the bytes sent to the terminal while waiting (should be none) and for
#   one ordinary exploration turn (a step east onto an empty square in
#   maze 2: the turn clears and redraws the whole screen, and only the cells
#   that changed go out).
# The game runs in an 80 x 24 tmux pane under script(1), which records every
# byte the game writes. Linux only (reads /proc).
# Usage: tools/measure_wait_cpu.sh [path/to/zorka] [seconds]
set -uo pipefail

zorka=$(realpath "${1:-build/zorka}")
seconds=${2:-10}
command -v script >/dev/null || {
  echo "needs script (util-linux)" >&2
  exit 2
}
[[ -r /proc/self/stat ]] || {
  echo "needs /proc (Linux)" >&2
  exit 2
}

tmp=$(mktemp -d)
tmux_socket=$tmp/tmux.sock
source "$(dirname "$0")/tmux_common.bash"
pid=
script_pid=
# script(1) outlives its tmux pane, and the game with it: end both first.
stop() {
  [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null
  [[ -n $script_pid ]] && kill -TERM "$script_pid" 2>/dev/null
  tmx kill-server 2>/dev/null
  rm -rf "$tmp"
}
trap stop EXIT
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
bytes() { stat -c %s "$tmp/typescript"; }
ticks_per_second=$(getconf CLK_TCK)

# measure_wait NAME: CPU and output over $seconds seconds of waiting.
measure_wait() {
  sleep 1 # let the screen settle
  local t0 b0 t1 b1
  t0=$(cpu_ticks)
  b0=$(bytes)
  sleep "$seconds"
  t1=$(cpu_ticks)
  b1=$(bytes)
  awk -v name="$1" -v t="$((t1 - t0))" -v hz="$ticks_per_second" -v s="$seconds" -v b="$((b1 - b0))" \
    'BEGIN { printf "waiting at %-24s %.3f s CPU in %d s = %.2f%% of one core; %d bytes sent\n", name, t / hz, s, 100 * t / hz / s, b }'
}

tmx new-session -d -x 80 -y 24 -s m \
  "TERM=tmux-256color script -qfc 'echo \$\$ > $tmp/pid; exec $zorka --seed 2' $tmp/typescript"
wait_for "知力　"
pid=$(cat "$tmp/pid")
script_pid=$(awk '{print $4}' "/proc/$pid/stat")
for key in 5 4 4; do
  tmx send-keys -t m "$key"
  sleep 0.2
done
wait_for "スペースキーを押して下さい"
tmx send-keys -t m Space
wait_for "リターンキーを押して下さい"
measure_wait "the return-key prompt:"
tmx send-keys -t m Enter
wait_gone "リターンキーを押して下さい"
wait_for "リターンキーを押して下さい"
tmx send-keys -t m Enter
wait_for " COMMAND ?"
wait_cursor 1
measure_wait "the exploration command:"

# One turn: from the key to the next command prompt.
b0=$(bytes)
tmx send-keys -t m 6
wait_cursor 0
wait_cursor 1
sleep 0.3
b1=$(bytes)
echo "one exploration turn (a step east) sent $((b1 - b0)) bytes to the terminal"
[[ -n ${ZORKA_SHOW_TURN:-} ]] && tail -c "$((b1 - b0))" "$tmp/typescript" | cat -v && echo
pane_text | grep -qF "COMMAND ?" || echo "warning: the turn did not end at the command prompt" >&2
