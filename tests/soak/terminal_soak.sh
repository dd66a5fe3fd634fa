#!/usr/bin/env bash
# Terminal soak: the real binary in tmux, typed at with random bursts for a
# while (the game's keys, held keys, pastes, escape sequences whole and cut,
# UTF-8, Shift-JIS bytes, CTRL+C, CTRL+Z, CTRL+\, any byte). The game must
# not die (only its farewell may end it, with status 0, and then the next
# maze starts), must not spin (its CPU time stays well below the time
# passed), and when it is finally sent SIGTERM the terminal must be back in
# its ordinary mode.
# Usage: bash tests/soak/terminal_soak.sh path/to/zorka [SECONDS]   (exit 77: skipped)
zorka=$(realpath "${1:?usage: terminal_soak.sh path/to/zorka [SECONDS]}")
seconds=${2:-20}
source "$(dirname "$0")/../scripts/terminal_common.bash"
command -v python3 >/dev/null || {
  echo "python3 is not installed; skipping"
  exit 77
}

# Bursts, one per line: the pause before it in seconds, then its bytes in hex.
python3 - "$seconds" >"$tmp/bursts" <<'PY'
import random, sys
rng = random.Random(20261220)
total_ms, elapsed = float(sys.argv[1]) * 1000, 0
keys = [b"8", b"2", b"4", b"6", b"P", b"U", b"p", b"u", b"1", b"2", b"3", b"4", b"5", b"6",
        b"Y", b"N", b"y", b"n", b" ", b"\r", b"\n", b"0", b"5", b"9", b"q"]
junk = [b"\x1b", b"\x1b[A", b"\x1b[B", b"\x1bOC", b"\x1b[5~", b"\x1b[", b"\x1b[1;5", b"\x03", b"\x1a", b"\x1c",
        b"\x7f", b"\x00", "日本語".encode(), b"\xe3\x81", b"\x82\xa0", b"\x81", b"\xff\xfe", b"\x1b[57399;1:3u",
        b"\x1b[200~pasted\x1b[201~", b"\x1b]0;title\x07"]
while elapsed < total_ms:
    pause = rng.choices([0, 5, 10, 20, 30, 60, 150, 300, 700, 1200], [8, 8, 8, 8, 8, 8, 4, 3, 2, 1])[0]
    r = rng.random()
    if r < 0.70:
        data = rng.choice(keys)
    elif r < 0.85:
        data = rng.choice(junk)
    elif r < 0.95:
        data = rng.choice(keys) * rng.randint(2, 30)  # a held key or a paste
    else:
        data = bytes(rng.randrange(256) for _ in range(rng.randint(1, 12)))
    print(f"{pause / 1000:.3f}", data.hex())
    elapsed += pause + 20  # each burst takes a tmux call
PY

start_shell 80 25
games=0
start_game() {
  games=$((games + 1))
  keys C-l
  run_in_shell "$zorka" --seed $((games * 37 % 256))
  wait_for "知力" 10 >/dev/null || fail "game $games: the title did not appear"
  # Abilities that add up to 13, so the random typing starts from the prologue.
  for key in 4 4 5 Space; do
    keys "$key"
    sleep 0.2
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

start_game
ticks=0
ticks_start=$(cpu_ticks "$pid")
started=$SECONDS
sent=0
while read -r -u 3 pause hex; do
  [[ $pause == 0.000 ]] || sleep "$pause"
  if ! kill -0 "$pid" 2>/dev/null; then
    # The game has gone: only its farewell may end it.
    wait_for "exit=" 5 >/dev/null
    status=$(screen_text | grep -o 'exit=[0-9]*' | tail -1)
    [[ $status == exit=0 ]] || {
      fail "game $games ended with $status"
      screen_text
      break
    }
    ticks=$((ticks + $(cpu_ticks "$pid") - ticks_start))
    start_game
    ticks_start=$(cpu_ticks "$pid")
    continue
  fi
  # send-keys -H types raw bytes, two hex digits each.
  # shellcheck disable=SC2046
  keys -H $(sed 's/../& /g' <<<"$hex")
  sent=$((sent + 1))
done 3<"$tmp/bursts"

[[ -n ${ZORKA_SOAK_VERBOSE:-} ]] && screen_text
if kill -0 "$pid" 2>/dev/null; then
  ticks=$((ticks + $(cpu_ticks "$pid") - ticks_start))
  kill -TERM "$pid"
  wait_exit 5 || fail "the game did not end on SIGTERM"
  wait_for "exit=" 5 >/dev/null || fail "the shell did not come back after SIGTERM"
  expect_sane_terminal "SIGTERM"
fi
wall=$((SECONDS - started))
hz=$(getconf CLK_TCK)
awk -v t="$ticks" -v hz="$hz" -v w="$wall" -v g="$games" \
  -v n="$sent" 'BEGIN { printf "terminal soak: %d bursts typed into %d game(s) over %d s, %.2f s of CPU (%.1f%% of one core)\n", n, g, w, t / hz, 100 * t / hz / (w > 0 ? w : 1) }'
# A spin would take a whole core; typing at this pace takes a small part of one.
((ticks < hz * wall / 2)) || fail "the game used more than half a core while being typed at"
finish
