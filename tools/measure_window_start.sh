#!/usr/bin/env bash
# Measures what the window costs without a GPU, on a private Xvfb display
# (no 3-D driver at all): for N runs, the time from starting zorka --window
# to its first picture on the display, with its resident memory and threads
# at that moment (tests/x_first_frame), and in the same loop the time from
# starting the terminal game on a pseudo-terminal to its title screen's
# bytes; then the wake-ups per second at the title's key read, with no audio
# device and with SDL's disk audio driver playing in real time (an audio
# thread as a sound card's). Goals: at most 30 MB and 4 threads at the first
# frame, the first frame within 3 times the terminal's first screen, at most
# 1 wake-up per second at a prompt; the exit status says whether all held.
# Linux only (reads /proc).
# Usage: tools/measure_window_start.sh [path/to/zorka] [runs]
set -uo pipefail

zorka=$(realpath "${1:-build/zorka}")
runs=${2:-9}
probe=$(dirname "$zorka")/tests/x_first_frame
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool" >&2
    exit 2
  }
done
[[ -x $probe ]] || {
  echo "needs $probe (a build with the window and the tests)" >&2
  exit 2
}

tmp=$(mktemp -d)
xvfb_pid=
pid=
stop() {
  [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap stop EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $tmp/display ]] && break
  sleep 0.1
done
export DISPLAY=:$(head -1 "$tmp/display") XDG_CONFIG_HOME=$tmp/config
unset WAYLAND_DISPLAY

terminal_first_screen() { # prints the milliseconds to the title's bytes on a pty
  python3 - "$zorka" "$1" <<'PY'
import os, pty, select, signal, struct, sys, time, fcntl, termios
zorka, seed = sys.argv[1], sys.argv[2]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.environ.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
    os.execv(zorka, [zorka, "--seed", seed])
seen = b""
while "知力".encode() not in seen:
    ready, _, _ = select.select([fd], [], [], 10)
    if not ready:
        sys.exit("the title screen did not arrive")
    seen += os.read(fd, 65536)
print(f"{(time.monotonic() - start) * 1000:.1f}")
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
PY
}

: >"$tmp/window"
: >"$tmp/terminal"
for ((run = 0; run < runs; run++)); do
  seed=$((run * 29 % 256))
  SDL_AUDIODRIVER=none "$probe" "$zorka" --window --scale 1 --seed "$seed" 2>/dev/null >>"$tmp/window" ||
    echo "run $run: no first frame" >&2
  terminal_first_screen "$seed" >>"$tmp/terminal" || echo "run $run: no first screen in the terminal" >&2
done
over=0
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
window_ms=$(awk '{ print $1 }' "$tmp/window" | median)
terminal_ms=$(median <"$tmp/terminal")
rss_kib=$(awk '{ print $2 }' "$tmp/window" | sort -n | tail -1)
threads=$(awk '{ print $3 }' "$tmp/window" | sort -n | tail -1)
awk -v w="$window_ms" -v t="$terminal_ms" -v runs="$runs" 'BEGIN {
  r = w / t
  printf "window: first frame %.1f ms after the start, the terminal'"'"'s first screen %.1f ms (medians of %d runs): %.2f times (goal: at most 3)\n", w, t, runs, r
  exit !(r <= 3) }' || over=1
awk -v k="$rss_kib" -v n="$threads" 'BEGIN {
  printf "window: at the first frame at most %.1f MB resident and %d threads (goals: 30 MB, 4 threads)\n", k / 1024, n
  exit !(k <= 30 * 1024 && n <= 4) }' || over=1

wakeups() { # LABEL: context switches of all the game's threads per second at the title's key read
  sleep 7 # past the bells, and past the audio device's closing after them
  local s0 s1
  s0=$(cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s }')
  sleep 10
  s1=$(cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s }')
  awk -v name="$1" -v d="$((s1 - s0))" 'BEGIN {
    printf "window, %-20s %.1f wake-ups per second at the title'"'"'s key read (goal: at most 1)\n", name, d / 10
    exit !(d / 10 <= 1) }' || over=1
}
SDL_AUDIODRIVER=none "$zorka" --window --scale 1 --seed 2 >/dev/null 2>&1 &
pid=$!
wakeups "no audio device:"
kill -TERM "$pid"
wait "$pid" 2>/dev/null
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$zorka" --window --scale 1 --seed 2 >/dev/null 2>&1 &
pid=$!
wakeups "audio running:"
kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=
exit "$over"
