#!/usr/bin/env bash
# Signals that end a process by default leave the terminal as it was: for
# SIGUSR1 and SIGALRM during play the game ends with 128 + the signal, the
# terminal settings are what they were before, the main screen is back and
# the cursor shown. SIGXFSZ does not end the game (a file that outgrows its
# limit gets a failed write instead). A recording stopped by SIGTERM at any
# moment of the start is either not there or a valid recording, never an
# empty file. `q` stops a replay also while the terminal is too small to
# show it.
# Usage: bash terminal_signals_test.sh path/to/zorka
# Test labels: slow
zorka=$1
source "$(dirname "$0")/terminal_common.bash"

start_shell 80 24
keys "stty -g > $tmp/stty.before" Enter
sleep 0.2

# sane_after SIGNAL STATUS: the game ended with STATUS and the terminal is
# as it was before it started.
sane_after() {
  wait_exit 5 || fail "the game did not end on $1"
  wait_for "exit=$2" 5 || fail "exit status after $1 is not $2"
  [[ $(pane_format '#{alternate_on}') == 0 ]] || fail "still on the alternate screen after $1"
  wait_cursor 1 2 || fail "the cursor is hidden after $1"
  rm -f "$tmp/stty.after"
  keys "stty -g > $tmp/stty.after" Enter
  local deadline=$((SECONDS + 5))
  while [[ ! -s $tmp/stty.after ]] && ((SECONDS < deadline)); do sleep 0.05; done
  cmp -s "$tmp/stty.before" "$tmp/stty.after" || fail "terminal settings changed after $1"
  keys clear Enter
  sleep 0.2
}

for sig in USR1:138 ALRM:142; do
  run_in_shell "$zorka" --seed 3
  wait_for "知力　" || exit 1
  wait_cursor 1 || true
  kill -"${sig%%:*}" "$pid"
  sane_after "SIG${sig%%:*}" "${sig##*:}"
done

# SIGXFSZ: the game goes on, its screen intact; it still ends cleanly.
run_in_shell "$zorka" --seed 3
wait_for "知力　" || exit 1
kill -XFSZ "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "SIGXFSZ ended the game"
keys 5
wait_for "知力　5" || fail "the game does not take keys after SIGXFSZ"
kill -TERM "$pid"
sane_after "SIGXFSZ and SIGTERM" 143

# SIGTERM at once after the start, with a recording: never an empty file.
for i in 1 2 3 4 5 6; do
  run_in_shell "$zorka" --seed 5 --record "$tmp/early$i.zrk"
  sleep "0.0$i"
  kill -TERM "$pid" 2>/dev/null
  wait_exit 5 || fail "the game did not end on an early SIGTERM"
  if [[ -e $tmp/early$i.zrk ]]; then
    "$zorka" --headless --replay "$tmp/early$i.zrk" >/dev/null 2>"$tmp/early.err"
    status=$?
    [[ $status == 3 || $status == 0 ]] || fail "early SIGTERM left a broken recording ($status): $(cat "$tmp/early.err")"
  fi
done
keys clear Enter
expect_sane_terminal "an early SIGTERM"

# q while the terminal is too small for the replay.
printf '445 \r\r66662222' >"$tmp/keys"
"$zorka" --headless --seed 4 --keys "$tmp/keys" --record "$tmp/game.zrk" >/dev/null
resize 60 20 || exit 1
run_in_shell "$zorka" --replay "$tmp/game.zrk"
wait_for "Terminal too small" || exit 1
keys q
wait_exit 5 || fail "q did not stop the replay while the terminal was too small"
wait_for "exit=0" 5 || fail "a replay stopped with q does not end with status 0"
wait_for "zorka: replay stopped" 2 || fail "no word that the replay stopped"
expect_sane_terminal "q in a small terminal"
finish
