# Shared by the window tests (sourced, not run): a private Xvfb display, the
# game in a window on it, typing with xdotool, and pictures of the window
# (ImageMagick's import) compared dot for dot with the headless --png of the
# same keys. The caller has set `zorka` to the binary under test.
set -uo pipefail

build_dir=$(cd "$(dirname "$zorka")" && pwd)
close_window=$build_dir/tests/x_close_window
if [[ ! -x $close_window ]]; then
  echo "this build has no window (SDL2, X11); skipping"
  exit 77
fi
for tool in Xvfb xdotool import compare convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (xvfb, xdotool, imagemagick); skipping"
    exit 77
  fi
done

tmp=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill -TERM "$game_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# A display of our own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $tmp/display ]] && break
  sleep 0.1
done
if [[ ! -s $tmp/display ]]; then
  echo "Xvfb did not start; skipping"
  cat "$tmp/xvfb.log"
  exit 77
fi
export DISPLAY=:$(head -1 "$tmp/display")
unset WAYLAND_DISPLAY

# In a sanitizer build: the desktop's libraries that SDL loads for a real
# display (X11, D-Bus) keep memory to the end, and once SDL has unloaded them
# LeakSanitizer cannot tell their blocks from ours. Leaks are not checked
# here; the window's own code is, by the window unit tests on SDL's dummy
# video driver. Memory errors are checked as everywhere.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# The game's sound goes to a file (SDL's disk audio driver), never to the
# speakers of whoever runs the tests.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$tmp/audio.raw

# The window's remembered settings go to a folder of the test's own. Each
# game starts from none (the defaults) unless the test sets keep_settings=1.
export XDG_CONFIG_HOME=$tmp/config
keep_settings=0

# start_game ARGS...: zorka --window ARGS on the display, at --scale 1 unless
# ARGS say otherwise; its window id lands in $window.
window=
start_game() {
  ((keep_settings)) || rm -rf "$XDG_CONFIG_HOME"
  local scale=(--scale 1)
  [[ " $* " == *" --scale "* ]] || ((keep_settings)) && scale=()
  local _ attempt
  window=
  # A heavily loaded X server sometimes refuses a connection just after it
  # dropped another client (a killed window); the game then says there is
  # no display. That is the server, not the game: it is started again.
  for attempt in 1 2 3; do
    "$zorka" --window "${scale[@]}" "$@" >"$tmp/game.out" 2>"$tmp/game.err" &
    game_pid=$!
    for _ in $(seq 100); do
      # Only a mapped window: SDL may replace the window it first made when
      # it sets up its renderer, and the first one found is then gone.
      window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -1)
      [[ -n $window ]] && break
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
    [[ -n $window ]] && break
    grep -q "no display" "$tmp/game.err" || break
    wait "$game_pid" 2>/dev/null
    sleep 0.5
  done
  if [[ -z $window ]]; then
    echo "no window came up"
    cat "$tmp/game.err"
    exit 1
  fi
  # Under load SDL may still replace its window after it was first mapped:
  # wait until the same window has stood for a second.
  local seen=0 now
  for _ in $(seq 100); do
    now=$(game_window)
    if [[ -n $now && $now == "$window" ]]; then
      ((++seen >= 10)) && break
    else
      seen=0
      [[ -n $now ]] && window=$now
    fi
    sleep 0.1
  done
  timeout 5 xdotool windowfocus --sync "$window" || echo "note: the window did not report the focus"
}

# game_window: the game's mapped window, as it is now.
game_window() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -1; }

# game_ends [SECONDS]: waits for the game to end; its exit status lands in
# $status, or "running" when it has not ended in time.
game_ends() {
  local deadline=$((SECONDS + ${1:-5}))
  while kill -0 "$game_pid" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      status=running
      return
    fi
    sleep 0.05
  done
  wait "$game_pid"
  status=$?
  game_pid=
}

capture() {
  local now
  now=$(game_window)
  [[ -n $now ]] && window=$now
  timeout 10 import -window "$window" "$1" 2>/dev/null
}
same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

# expected NAME KEYS: the headless --png of the seed $seed after KEYS (printf
# escapes), as $tmp/NAME.png.
expected() {
  printf "$2" >"$tmp/$1.keys"
  "$zorka" --headless --seed "$seed" --keys "$tmp/$1.keys" --png "$tmp/$1.png"
  local status=$?
  ((status == 0 || status == 3)) || fail "headless run for $1 exited with $status"
}


# shows NAME [SECONDS]: true once the window shows $tmp/NAME.png exactly; on
# a timeout the last picture is kept in the build folder for a look.
shows() {
  local deadline=$((SECONDS + ${2:-10}))
  while true; do
    capture "$tmp/window.png"
    same_picture "$tmp/window.png" "$tmp/$1.png" && return 0
    if ((SECONDS >= deadline)); then
      mkdir -p "$build_dir/window-test-pictures"
      cp "$tmp/window.png" "$build_dir/window-test-pictures/$1-window.png"
      cp "$tmp/$1.png" "$build_dir/window-test-pictures/$1-expected.png"
      return 1
    fi
    sleep 0.1
  done
}
