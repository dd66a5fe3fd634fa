#!/usr/bin/env bash
# Test labels: slow
# The window's picture: scaled by a whole number (--scale, at most what fits
# the display), the CRT's 4:3 shape (--aspect 4:3: whole dots across, only
# the lines smoothed), centred with black borders when the window is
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
grep -qx "scale = 1" "$XDG_CONFIG_HOME/zorka/window.conf" ||
  fail "a window resized to show the picture once its size does not remember --scale 1"

# A scale too large for the 1280x1024 display: the largest that fits.
start_game --seed "$seed" --scale 3
wait_geometry 1280x800 || fail "--scale 3 on a 1280x1024 display gave $(geometry), not 1280x800"
[[ $(cat "$tmp/game.err") == "zorka: the window at --scale 3 would not fit on the screen; it opens at --scale 2" ]] ||
  fail "the lowered scale was not said in one line: $(cat "$tmp/game.err")"
kill -TERM "$game_pid"
game_ends
# The scale lowered for this display is not the player's choice: a next run,
# maybe on a larger screen, asks for --scale 3 again.
grep -qx "scale = 3" "$XDG_CONFIG_HOME/zorka/window.conf" ||
  fail "the lowered scale was remembered: $(grep scale "$XDG_CONFIG_HOME/zorka/window.conf")"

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

# Sharp across, at --scale 2: each pixel of the 1280x960 picture lies
# between the two picture lines about it, in its own column of dots, so no
# two dots side by side are ever blended and every row holds only the
# eight colours and the vertical blends between them.
start_game --seed "$seed" --aspect 4:3 --scale 2
wait_geometry 1280x960 || fail "--aspect 4:3 --scale 2 gave a window of $(geometry), not 1280x960"
convert "$tmp/title.png" -depth 8 rgb:"$tmp/title.rgb"
crt_sharp() {
  capture "$tmp/crt.png" || return 1
  convert "$tmp/crt.png" -depth 8 rgb:"$tmp/crt.rgb"
  python3 - "$tmp/crt.rgb" "$tmp/title.rgb" <<'PY'
import sys
crt, src = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
if len(crt) != 1280 * 960 * 3 or len(src) != 640 * 400 * 3:
    sys.exit("not the sizes of the pictures")
def at(data, width, x, y):
    i = (y * width + x) * 3
    return data[i : i + 3]
def between(p, a, b):
    # p = a + t (b - a) for one t in [0, 1], within rounding, on every channel
    lo, hi = 0.0, 1.0
    for pc, ac, bc in zip(p, a, b):
        if ac == bc:
            if abs(pc - ac) > 1: return False
            continue
        t = (pc - ac) / (bc - ac)
        slack = 1.5 / abs(bc - ac)
        lo, hi = max(lo, t - slack), min(hi, t + slack)
    return lo <= hi
bad = 0
colours = set()
for y in range(960):
    centre = (y + 0.5) * 400 / 960 - 0.5
    lines = [max(0, min(399, int(centre) + d)) for d in (-1, 0, 1)]
    for x in range(1280):
        p = at(crt, 1280, x, y)
        colours.add(bytes(p))
        if not any(between(p, at(src, 640, x // 2, a), at(src, 640, x // 2, min(a + 1, 399))) for a in lines):
            bad += 1
print(f"4:3 picture at scale 2: {len(colours)} colours; {bad} pixels not between the lines about them")
sys.exit(1 if bad else 0)
PY
}
poll_until 10 crt_sharp || fail "the 4:3 picture blends dots side by side"
echo "$(crt_sharp)"
kill -TERM "$game_pid"
game_ends

if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  start_game --seed "$seed" --scale 2
  wait_geometry 1280x800 || fail "under openbox --scale 2 gave $(geometry)"
  # Never smaller than the picture: its lines of dots stay whole.
  xdotool windowsize "$window" 300 200
  sleep 0.5
  size=$(geometry)
  w=${size%x*} h=${size#*x}
  ((w >= 640 && h >= 400)) || fail "the window could be made $size, smaller than 640x400"
  xdotool windowsize "$window" 1280 800
  wait_geometry 1280x800 || fail "the window did not take back 1280x800 ($(geometry))"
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
