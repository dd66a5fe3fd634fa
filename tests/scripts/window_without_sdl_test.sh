#!/usr/bin/env bash
# SDL2 is loaded only when a window opens:
# - zorka itself is not linked against SDL2 (nor the desktop libraries it
#   brings), so the terminal and the headless game run without them;
# - without a usable SDL2 (ZORKA_SDL_LIBRARY names a file that is missing,
#   or a library without SDL's functions), --window says so in one line
#   naming the library, and exits with 2;
# - the headless game and --version never look for it.
set -uo pipefail
zorka=$1
build_dir=$(cd "$(dirname "$zorka")" && pwd)
if [[ ! -x $build_dir/tests/window_scene ]]; then
  echo "this build has no window (SDL2); skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if command -v readelf >/dev/null 2>&1; then
  needed=$(readelf -d "$zorka" | grep NEEDED)
  if grep -Ei 'sdl|x11|wayland|pulse|asound|dbus' <<<"$needed"; then
    fail "zorka is linked against the libraries above"
  fi
else
  echo "note: no readelf; the linked libraries are not checked"
fi

# library given, what the loader's part of the message must say
cases=(
  "$tmp/missing/libSDL2-2.0.so.0|No such file"
  "libm.so.6|SDL_"
)
for entry in "${cases[@]}"; do
  library=${entry%%|*}
  said=${entry#*|}
  ZORKA_SDL_LIBRARY=$library "$zorka" --window --seed 5 </dev/null >"$tmp/out" 2>"$tmp/err"
  status=$?
  ((status == 2)) || fail "$library: exit status $status, not 2"
  [[ ! -s $tmp/out ]] || fail "$library: something on standard output"
  (($(wc -l <"$tmp/err") == 1)) || fail "$library: not one line on stderr: $(cat "$tmp/err")"
  line=$(head -1 "$tmp/err")
  [[ $line == "zorka: the window needs SDL2 ($library): "*"$said"* ]] || fail "$library: the error says '$line'"
done

printf '049 \r\r' >"$tmp/keys"
ZORKA_SDL_LIBRARY=$tmp/missing/libSDL2-2.0.so.0 "$zorka" --headless --seed 42 --keys "$tmp/keys" --screen >"$tmp/screen"
status=$?
((status == 3)) || fail "the headless game without SDL2 exited with $status, not 3 (keys ran out)"
[[ -s $tmp/screen ]] || fail "the headless game without SDL2 printed no screen"
[[ $(ZORKA_SDL_LIBRARY=$tmp/missing/libSDL2-2.0.so.0 "$zorka" --version) == "zorka "* ]] ||
  fail "--version without SDL2 did not answer"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
