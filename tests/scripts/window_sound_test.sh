#!/usr/bin/env bash
# Test labels: slow
# The buzzer through the window's SDL audio, recorded by SDL's disk audio
# driver (48 kHz, 16-bit signed, mono) while the window draws nowhere (SDL's
# dummy video driver), so no display is needed:
# - window_scene sounds: one bell is one short beep near 2 kHz, five bells in
#   a row are five separate beeps, tone(1) sounds at 2457600/5585 Hz and
#   tone(13) at 2457600/2792 Hz, each until tone(0);
# - the game itself: the title screen's two bells are two beeps; with
#   --mute nothing sounds; with no audio device it plays on, silent and
#   without a word on stderr; at --volume 50 the beeps are half as loud.
set -uo pipefail
zorka=$1
build_dir=$(cd "$(dirname "$zorka")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scene=$build_dir/tests/window_scene
if [[ ! -x $scene ]]; then
  echo "this build has no window (SDL2); skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk

SDL_DISKAUDIOFILE=$tmp/scene.raw timeout 30 "$scene" sounds || fail "window_scene exited with $?"
python3 "$here/pcm_sounds.py" "$tmp/scene.raw" >"$tmp/scene.txt"
echo "sounds of window_scene (start ms, length ms, pitch Hz):"
cat "$tmp/scene.txt"
python3 - "$tmp/scene.txt" <<'PY' || fail "the scene's sounds are not one beep, five beeps and two tones"
import sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
assert len(rows) == 8, f"{len(rows)} sounds, not 1 + 5 beeps + 2 tones"
beeps, tones = rows[:6], rows[6:]
for start, length, pitch in beeps:
    assert 40 <= length <= 100, f"a beep of {length} ms"
    assert abs(pitch - 1999.7) < 40, f"a beep at {pitch} Hz"
assert beeps[1][0] - beeps[0][0] > 1000, "the first bell is not alone"
for a, b in zip(beeps[1:], beeps[2:]):
    assert 60 < b[0] - a[0] < 300, "five bells are not a run of separate beeps"
for (start, length, pitch), want in zip(tones, (2457600 / 5585, 2457600 / 2792)):
    assert abs(pitch - want) < want * 0.005, f"tone at {pitch} Hz, not {want:.1f}"
    assert 1000 <= length <= 3000, f"a tone of {length} ms"
PY

# The game: the title rings two bells and waits for the first digit.
title_sounds() { # ARGS...: the sounds of the title screen into $tmp/sounds.txt, one line each
  rm -f "$tmp/game.raw" "$tmp/sounds.txt"
  touch "$tmp/sounds.txt"
  SDL_DISKAUDIOFILE=$tmp/game.raw XDG_CONFIG_HOME=$tmp/config "$zorka" --window --scale 1 --seed 7 "$@" 2>"$tmp/game.err" &
  local pid=$!
  sleep 2
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  ((status == 143)) || fail "ending the game with SIGTERM gave exit status $status, not 143"
  [[ ! -s $tmp/game.err ]] || fail "stderr was not empty: $(cat "$tmp/game.err")"
  if [[ -f $tmp/game.raw ]]; then python3 "$here/pcm_sounds.py" "$tmp/game.raw" >"$tmp/sounds.txt"; fi
}
title_sounds
echo "sounds of the title screen:"
cat "$tmp/sounds.txt"
[[ $(wc -l <"$tmp/sounds.txt") == 2 ]] || fail "the title's two bells are not two beeps"
# Half the volume: the same beeps at half the amplitude.
peak() { python3 -c "import array,sys; a=array.array('h', open(sys.argv[1],'rb').read()); print(max(map(abs, a)))" "$1"; }
full_peak=$(peak "$tmp/game.raw")
title_sounds --volume 50
[[ $(wc -l <"$tmp/sounds.txt") == 2 ]] || fail "at --volume 50 the title's two bells are not two beeps"
half_peak=$(peak "$tmp/game.raw")
((half_peak * 2 >= full_peak - 2 && half_peak * 2 <= full_peak + 2)) ||
  fail "--volume 50 peaks at $half_peak, not half of $full_peak"
title_sounds --mute
[[ ! -s $tmp/sounds.txt ]] || fail "--mute still sounds: $(cat "$tmp/sounds.txt")"
# No audio device at all: the game plays on in silence, and says nothing.
SDL_AUDIODRIVER=no-such-driver title_sounds

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
