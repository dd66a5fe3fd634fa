#!/usr/bin/env bash
# Measures how soon the first screen reaches the terminal: the time from
# starting zorka in an 80 x 25 tmux pane (the command typed at a shell that
# is already up) to the title screen's ability prompt being visible in the
# pane. tmux is polled every few milliseconds, so the figure includes up to
# that much of tmux's own delay. Prints the median and the slowest of N runs.
# Usage: tools/measure_startup.sh [path/to/zorka] [runs]
set -uo pipefail

zorka=$(realpath "${1:-build/zorka}")
runs=${2:-9}
sockets=$(mktemp -d)
tmux_socket=
source "$(dirname "$0")/tmux_common.bash"
trap '[[ -n $tmux_socket ]] && tmx kill-server 2>/dev/null; rm -rf "$sockets"' EXIT
now_ns() { date +%s%N; }

times=()
for ((run = 0; run < runs; run++)); do
  tmux_socket=$sockets/tmux-$run.sock  # a fresh tmux server for every run
  tmx new-session -d -x 80 -y 25 -s m "env -i PATH=/usr/bin:/bin HOME=/tmp TERM=tmux-256color PS1='ready> ' bash --norc --noprofile"
  wait_for 'ready>' 10 0.01
  start=$(now_ns)
  tmx send-keys -t m "exec $zorka --seed $((run * 29 % 256))" Enter
  wait_for "知力" 10 0.002
  times+=($((($(now_ns) - start) / 1000)))
  tmx kill-server 2>/dev/null
done
tmux_socket=
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END { printf "startup: title screen visible %.1f ms after the command (median of %d runs; slowest %.1f ms)\n",
        t[int((NR + 1) / 2)] / 1000, runs, t[NR] / 1000 }'

# The same without tmux: zorka on a pseudo-terminal of its own, timed from
# the start of the process to the title's bytes arriving on the pty.
command -v python3 >/dev/null || exit 0
python3 - "$zorka" "$runs" <<'PY'
import os, pty, select, signal, struct, sys, time, fcntl, termios
zorka, runs = sys.argv[1], int(sys.argv[2])
wanted = "知力".encode()
times = []
for run in range(runs):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
        os.execv(zorka, [zorka, "--seed", str(run * 29 % 256)])
    seen = b""
    while wanted not in seen:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            sys.exit("the title screen did not arrive")
        seen += os.read(fd, 65536)
    times.append(time.monotonic() - start)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
times.sort()
print(f"startup: title screen bytes on the pty {times[len(times) // 2] * 1000:.1f} ms after the process started "
      f"(median of {runs} runs; slowest {times[-1] * 1000:.1f} ms)")
PY
