#!/usr/bin/env bash
# Measures how much memory zorka takes: the peak resident set (VmHWM) of a
# live game in an 80 x 25 tmux pane after the title, the prologue and a few
# turns, and the peak of a whole headless game (the benchmarks' long game
# is not needed: a short key script through the title and a few turns),
# each the process's own.
# Usage: tools/measure_memory.sh [path/to/zorka]
set -uo pipefail

zorka=$(realpath "${1:-build/zorka}")
[[ -r /proc/self/status ]] || {
  echo "needs /proc (Linux)" >&2
  exit 2
}

tmp=$(mktemp -d)
tmux_socket=$tmp/tmux.sock
source "$(dirname "$0")/tmux_common.bash"
trap 'tmx kill-server 2>/dev/null; rm -rf "$tmp"' EXIT

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }

tmx new-session -d -x 80 -y 25 -s m "echo \$\$ > $tmp/pid; exec $zorka --seed 2"
wait_for "知力" 30
pid=$(cat "$tmp/pid")
for key in 5 4 4; do
  tmx send-keys -t m "$key"
  sleep 0.2
done
wait_for "スペースキーを押して下さい"
tmx send-keys -t m Space
for page in 1 2; do
  wait_for "リターンキーを押して下さい"
  tmx send-keys -t m Enter
  sleep 0.5
done
wait_for " COMMAND ?"
for key in 6 2 4 8; do
  tmx send-keys -t m "$key"
  sleep 1.3
done
echo "memory: live game in the terminal: peak resident $(kib VmHWM) KiB (now $(kib VmRSS) KiB)"

# Headless: the same start and a few turns. The peak is the game's own, as
# the kernel reports it to time(1) (a small parent: what a child shares with
# its parent before it starts the game counts towards its peak).
printf '544 \r\r6248' >"$tmp/keys"
if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -v -o "$tmp/time" "$zorka" --headless --seed 2 --keys "$tmp/keys" >/dev/null
  echo "memory: headless game: peak resident $(awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time") KiB"
else
  echo "memory: headless game: needs /usr/bin/time (Debian package time)" >&2
fi
