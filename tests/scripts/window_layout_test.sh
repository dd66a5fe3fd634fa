#!/usr/bin/env bash
# Test labels: slow
# The window's picture: scaled by a whole number (--scale, at most what fits
# the display), the CRT's 4:3
# shape (--aspect 4:3), centred with black borders when the window is
# resized, and full screen with F11 and back with Alt+Enter (under a window
# manager: openbox, when it is installed).
zorka=$1
source "$(dirname "$0")/window_common.bash"
seed=42
expected title ''
convert "$tmp/title.png" -scale 200% "$tmp/title2.png"

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
# only_picture CAPTURE WxH+X+Y EXPECTED: the region shows EXPECTED, the rest is black.
only_picture() {
  local w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*} x=${rest#*+}
  local y=${x#*+}
  x=${x%%+*}
  convert "$1" -crop "$2" +repage "$tmp/crop.png"
  same_picture "$tmp/crop.png" "$3" || return 1
  local border
  border=$(convert "$1" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format '%[fx:maxima]' info:)
  [[ $border == 0 ]]
}
# waits until the window has a size (the server answers a resize later)
wait_geometry() {
  local deadline=$((SECONDS + 5))
  until [[ $(geometry) == "$1" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
  sleep 0.3 # and has drawn in it
}

start_game --seed "$seed" --scale 2
wait_geometry 1280x800 || fail "--scale 2 gave a window of $(geometry), not 1280x800"
shows title2 || fail "the picture at --scale 2 is not the headless picture doubled"
xdotool windowsize "$window" 1000 1000
wait_geometry 1000x1000 || fail "the window did not take the size 1000x1000"
resized_right() { capture "$tmp/resized.png" && only_picture "$tmp/resized.png" 640x400+180+300 "$tmp/title.png"; }
poll_until 10 resized_right ||
  fail "in a 1000x1000 window the picture is not once its size, centred on black"
kill -TERM "$game_pid"
game_ends

# A scale too large for the 1280x1024 display: the largest that fits.
start_game --seed "$seed" --scale 3
wait_geometry 1280x800 || fail "--scale 3 on a 1280x1024 display gave $(geometry), not 1280x800"
kill -TERM "$game_pid"
game_ends

start_game --seed "$seed" --aspect 4:3
wait_geometry 640x480 || fail "--aspect 4:3 gave a window of $(geometry), not 640x480"
# Taller lines, smoothed: the picture squeezed back is close to the original
# (about 0.04; a black window is 0.12 away, the picture one cell off 0.15).
crt_error() {
  capture "$tmp/crt.png"
  convert "$tmp/crt.png" -resize '640x400!' "$tmp/crt_back.png"
  compare -metric RMSE "$tmp/crt_back.png" "$tmp/title.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
crt_close() { awk -v e="$(crt_error)" 'BEGIN { exit !(e < 0.06) }'; }
poll_until 10 crt_close || fail "the 4:3 picture squeezed to 640x400 is far from the picture (RMSE $(crt_error))"
echo "4:3 picture squeezed back: RMSE $(crt_error)"
kill -TERM "$game_pid"
game_ends

if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  start_game --seed "$seed" --scale 2
  wait_geometry 1280x800 || fail "under openbox --scale 2 gave $(geometry)"
  xdotool key F11
  wait_geometry 1280x1024 || fail "F11 did not make the window full screen ($(geometry))"
  full_right() { capture "$tmp/full.png" && only_picture "$tmp/full.png" 1280x800+0+112 "$tmp/title2.png"; }
  poll_until 10 full_right ||
    fail "full screen, the picture is not twice its size, centred on black"
  xdotool key alt+Return
  wait_geometry 1280x800 || fail "Alt+Enter did not bring the window back ($(geometry))"
  shows title2 || fail "back from full screen, the picture is not the headless picture doubled"
  kill -TERM "$game_pid"
  game_ends
  kill -TERM "$wm_pid"
else
  echo "openbox is not installed: full screen not checked"
fi
finish
