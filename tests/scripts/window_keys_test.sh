#!/usr/bin/env bash
# The window's keys, typed with xdotool under Xvfb, one tap per key:
# - Down at the first maze prompt moves south, as 2 does (the arrows type
#   what they type in every frontend);
# - F12 writes a PNG named by date and time in the current folder, equal to
#   the headless --png of the same keys, and says so in the title bar;
# - CTRL+Q asks over the bottom line, the rest of the picture unchanged;
#   n goes back to the same picture and the game goes on; y ends it with
#   status 143 and a recording that replays to where it was;
# - the window's class is its own (zorka-window) and its icon 64 x 64;
# - the scale and the volume of one run are remembered by the next, and
#   (under openbox, when it is installed) the full-screen state.
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=42

expected abilities '544'
expected page1 '544 '
expected page2 '544 \r'
expected maze '544 \r\r'
expected south '544 \r\r2'
expected east '544 \r\r26'

mkdir -p "$tmp/shots"
cd "$tmp/shots" || exit 1
start_game --seed "$seed" --record "$tmp/game.rec"
# Its own class on the desktop (the desktop entry's StartupWMClass) and an
# icon larger than a task bar's.
if command -v xprop >/dev/null 2>&1; then
  [[ $(xprop -id "$window" WM_CLASS) == 'WM_CLASS(STRING) = "zorka-window", "zorka-window"' ]] ||
    fail "the window's class is $(xprop -id "$window" WM_CLASS), not zorka-window"
  # The icon is set just after the window is mapped: a loaded machine may
  # show the window first.
  has_icon() { xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)'; }
  poll_until 5 has_icon || fail "the window has no 64 x 64 icon"
fi
for key in 5 4 4; do
  xdotool key "$key"
  sleep 0.3
done
shows abilities 10 || fail "the abilities' space prompt is not the headless picture"
xdotool key space
shows page1 20 || fail "the prologue's first page is not the headless picture"
xdotool key Return
shows page2 20 || fail "the prologue's second page is not the headless picture"
xdotool key Return
shows maze 20 || fail "the first maze turn is not the headless picture"
xdotool key Down
shows south 10 || fail "Down at the maze prompt did not move south as 2 does"

xdotool key F12
shot_taken() { compgen -G "$tmp/shots/zorka-*.png" >/dev/null; }
poll_until 5 shot_taken || fail "F12 wrote no zorka-*.png in the current folder"
shot=$(compgen -G "$tmp/shots/zorka-*.png" | head -1)
[[ $(basename "${shot:-none}") =~ ^zorka-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the screenshot's name '$shot' is not zorka-DATE-TIME.png"
[[ -n $shot ]] && { cmp -s "$shot" "$tmp/south.png" || fail "the screenshot is not the same file as --png of the same keys"; }
[[ $(xdotool getwindowname "$window") == *"saved zorka-"* ]] || fail "the title bar does not say where the screenshot went"

# CTRL+Q: the question over the bottom line, the rest as it was.
xdotool key ctrl+q
question_shown() {
  capture "$tmp/asked.png"
  convert "$tmp/asked.png" -crop 640x384+0+0 +repage "$tmp/asked_top.png"
  convert "$tmp/south.png" -crop 640x384+0+0 +repage "$tmp/south_top.png"
  convert "$tmp/asked.png" -crop 640x16+0+384 +repage "$tmp/asked_bottom.png"
  convert "$tmp/south.png" -crop 640x16+0+384 +repage "$tmp/south_bottom.png"
  same_picture "$tmp/asked_top.png" "$tmp/south_top.png" && ! same_picture "$tmp/asked_bottom.png" "$tmp/south_bottom.png"
}
poll_until 10 question_shown || fail "CTRL+Q did not ask over the bottom line"
xdotool key n
shows south 10 || fail "n did not bring the game back as it was"
kill -0 "$game_pid" 2>/dev/null || fail "n ended the game"
xdotool key 6
shows east 10 || fail "the game does not go on after n (6 moves east)"
xdotool key ctrl+q
sleep 0.5
xdotool key y
game_ends 5
[[ $status == 143 ]] || fail "y gave '$status', not exit status 143"
"$zorka" --headless --replay "$tmp/game.rec" --png "$tmp/replayed.png" >/dev/null
status=$?
[[ $status == 3 ]] || fail "the recording replayed with exit status $status, not 3 (ends before the game)"
same_picture "$tmp/replayed.png" "$tmp/east.png" || fail "the recording does not replay to the last screen"
cd "$tmp" || exit 1

# Remembered: the scale and the volume of the last run.
keep_settings=1
rm -rf "$XDG_CONFIG_HOME"
start_game --seed "$seed" --scale 2 --volume 30
kill -TERM "$game_pid"
game_ends
start_game --seed "$seed"
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[[ $size == 1280x800 ]] || fail "a run after --scale 2 opened at $size, not 1280x800"
kill -TERM "$game_pid"
game_ends
grep -qx 'volume = 30' "$XDG_CONFIG_HOME/zorka/window.conf" || fail "--volume 30 was not remembered"
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  start_game --seed "$seed" --scale 1
  xdotool key F11
  sleep 1
  kill -TERM "$game_pid"
  game_ends
  start_game --seed "$seed"
  full_now() { [[ $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}') == 1280x1024 ]]; }
  poll_until 5 full_now || fail "a run after leaving the window full screen did not open full screen"
  xdotool key F11
  sleep 1
  kill -TERM "$game_pid"
  game_ends
  grep -qx 'full_screen = no' "$XDG_CONFIG_HOME/zorka/window.conf" || fail "leaving full screen was not remembered"
  grep -qx "scale = 1" "$XDG_CONFIG_HOME/zorka/window.conf" || fail "the scale from before full screen was not kept: $(grep scale "$XDG_CONFIG_HOME/zorka/window.conf")"
  kill -TERM "$wm_pid" 2>/dev/null
fi
finish
