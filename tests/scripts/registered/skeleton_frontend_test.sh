#!/usr/bin/env bash
# The skeleton frontend of docs/HACKING.md, registered as the page says: the
# zorka built with it lists it in --help and plays, records, replays and
# continues on it by name (--frontend lines), and the page's layer-map line
# is the one the layer check needs for it.
# Usage: bash skeleton_frontend_test.sh ZORKA_WITH_LINES ZORKA SOURCE_DIR
with_lines=$1
zorka=$2
root=$3
source "$root/tests/scripts/checks.bash"
tmp=$(mktemp -d)
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# --- the table ---------------------------------------------------------------
"$with_lines" --help | grep -q '^  lines  *standard input and output' || fail "--help does not list the lines frontend"

# play ARGS...: starts the lines frontend's game with its input on a pipe
# (fd 3), its screens going to $tmp/out.
play() {
  rm -f "$tmp/in" "$tmp/out"
  mkfifo "$tmp/in"
  "$with_lines" --frontend lines "$@" <"$tmp/in" >"$tmp/out" 2>"$tmp/err" &
  game_pid=$!
  exec 3>"$tmp/in"
}
# type_when TEXT KEY: once the game has shown TEXT and rests, types KEY.
type_when() {
  poll_until 10 grep -qF -- "$1" "$tmp/out" || {
    fail "the lines frontend never showed '$1'"
    return 1
  }
  sleep 0.5 # the game waits for the key now, not meanwhile
  printf %s "$2" >&3
}
# stop: the end of the input ends the game, as a hang-up; its status in $status.
stop() {
  exec 3>&-
  wait "$game_pid"
  status=$?
  game_pid=
}

# --- play and record ---------------------------------------------------------
play --seed 3 --record "$tmp/game.zrk"
type_when "知力　" 4
type_when "知力　4" 5
poll_until 10 grep -qF "体力　5" "$tmp/out" || fail "the lines frontend does not go on after two keys"
stop
[[ $status == 129 ]] || fail "the end of input gave exit status $status, not 129: $(cat "$tmp/err")"
grep -qF "go on with it with zorka --continue $tmp/game.zrk" "$tmp/out" ||
  fail "the farewell line does not name the command that continues the game"
[[ $(grep -c '^key ' "$tmp/game.zrk") == 2 ]] || fail "the recording does not hold the two keys: $(cat "$tmp/game.zrk")"

# --- replay on it, to the screen the headless replay reaches -----------------
"$zorka" --headless --replay "$tmp/game.zrk" --screen >"$tmp/headless.screen"
"$with_lines" --frontend lines --replay "$tmp/game.zrk" </dev/null >"$tmp/replay.out" 2>"$tmp/err"
status=$?
[[ $status == 3 ]] || fail "the replay on the lines frontend gave exit status $status, not 3: $(cat "$tmp/err")"
expected=$(
  cat "$tmp/headless.screen"
  echo "zorka: the recording ends here, before the end of the game"
)
[[ $(tail -n "$(printf '%s\n' "$expected" | wc -l)" "$tmp/replay.out") == "$expected" ]] ||
  fail "the replay on the lines frontend does not end on the headless replay's screen"

# --- continue on it ----------------------------------------------------------
play --continue "$tmp/game.zrk"
type_when "体力　5" 4
poll_until 10 grep -qF "スペースキーを押して下さい" "$tmp/out" || fail "the continued game does not go on"
stop
[[ $status == 129 ]] || fail "the continued game gave exit status $status, not 129: $(cat "$tmp/err")"
grep -q '^# continued .* UTC in the lines frontend$' "$tmp/game.zrk" || fail "no continuation note"
printf 454 >"$tmp/keys"
"$zorka" --headless --seed 3 --keys "$tmp/keys" --screen >"$tmp/one.screen"
"$zorka" --headless --replay "$tmp/game.zrk" --screen >"$tmp/continued.screen" 2>"$tmp/err"
status=$?
[[ $status == 3 && ! -s $tmp/err ]] || fail "the continued recording does not replay (exit $status): $(cat "$tmp/err")"
cmp -s "$tmp/one.screen" "$tmp/continued.screen" || fail "the continued recording is not the game of its keys"

# --- the layer map: the page's line is the one needed --------------------------
mkdir -p "$tmp/tree/tools"
cp -r "$root/src" "$tmp/tree/src"
mkdir -p "$tmp/tree/src/frontend/lines"
python3 "$root/tools/code_block.py" "$root/docs/HACKING.md" src/frontend/lines/lines_frontend.hpp \
  "$tmp/tree/src/frontend/lines/lines_frontend.hpp" || fail "the page has no skeleton frontend"
python3 "$root/tools/register_frontend.py" "$root/docs/HACKING.md" "$root/src/app/frontends.cpp" \
  "$tmp/tree/src/app/frontends.cpp" || fail "the page's registration does not apply"
python3 "$root/tools/check_layers.py" "$tmp/tree" >/dev/null 2>&1 && fail "the layer check passes without the page's step 3"
python3 - "$root" "$tmp/tree/tools/check_layers.py" <<'EOF' || fail "the page's layer-map line does not apply"
import pathlib, re, sys
root, out = sys.argv[1:3]
page = pathlib.Path(root, "docs/HACKING.md").read_text(encoding="utf-8")
layer = re.search(r'`("lines": \(\[.*?\]\))`', page, flags=re.S).group(1)
layer = " ".join(layer.split())
check = pathlib.Path(root, "tools/check_layers.py").read_text(encoding="utf-8")
check = check.replace("LAYERS = {\n", "LAYERS = {\n    " + layer + ",\n", 1)
check, count = re.subn(r'("app": \(\["app"\], \[[^\]]*?)\]', r'\1, "lines"]', check, count=1)
assert count == 1 and '"lines"' in page
pathlib.Path(out).write_text(check, encoding="utf-8")
EOF
python3 "$tmp/tree/tools/check_layers.py" "$tmp/tree" >"$tmp/layers" 2>&1 ||
  fail "the layer check fails with the page's step 3: $(cat "$tmp/layers")"

finish
