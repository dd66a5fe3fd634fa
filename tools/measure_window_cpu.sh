#!/usr/bin/env bash
# Measures what the window costs while the game waits: the CPU time zorka
# uses in 10 seconds at the title's key read and at the prologue's
# return-key prompt (which watches the key matrix), as a share of one core,
# in a window on a private Xvfb display. Twice: with no audio device, and
# with SDL's disk audio driver writing to /dev/null in real time, which
# keeps an audio thread running as a sound card would. Each figure must stay
# under 1% of a core; the exit status says whether all did.
# Linux only (reads /proc).
# Usage: tools/measure_window_cpu.sh [path/to/zorka] [seconds]
set -uo pipefail

zorka=$(realpath "${1:-build/zorka}")
seconds=${2:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool" >&2
    exit 2
  }
done
[[ -r /proc/self/stat ]] || {
  echo "needs /proc (Linux)" >&2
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
export DISPLAY=:$(head -1 "$tmp/display")
# The window remembers its settings; not in the settings of whoever measures.
export XDG_CONFIG_HOME=$tmp/config

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)
over=0
measure_wait() { # NAME: CPU over $seconds seconds of waiting
  sleep 1 # let the window settle
  local t0 t1
  t0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(cpu_ticks)
  awk -v name="$1" -v t="$((t1 - t0))" -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN { p = 100 * t / hz / s; printf "window, %-44s %.3f s CPU in %d s = %.2f%% of one core\n", name, t / hz, s, p; exit !(p < 1) }' ||
    over=1
}

run() { # AUDIO-LABEL: starts the game, waits at the title and at the prologue's prompt
  "$zorka" --window --seed 2 >/dev/null 2>&1 &
  pid=$!
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || {
    echo "no window came up" >&2
    exit 2
  }
  timeout 5 xdotool windowfocus --sync "$window"
  measure_wait "$1, at the title's key read:"
  for key in 5 4 4 space; do
    xdotool key "$key"
    sleep 0.3
  done
  sleep 8 # the prologue's first page comes with pauses of 3 and 5 seconds
  measure_wait "$1, at the return-key prompt:"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  pid=
}

SDL_AUDIODRIVER=none run "no audio device"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null run "audio running"
exit "$over"
