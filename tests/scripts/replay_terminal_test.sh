#!/usr/bin/env bash
# Recordings made and watched in a real terminal (tmux):
#  1. a game played in the terminal with --record, stopped from outside;
#     replayed headless it passes every checkpoint and ends on the screen
#     the terminal showed, and the seed line is left below the game;
#  2. the recording played back in the terminal ends on the same screen;
#  3. the recording with one key changed stops with the desync error (4).
# Usage: bash replay_terminal_test.sh path/to/zorka
# Test labels: slow
set -uo pipefail

source "$(dirname "$0")/replay_common.bash"

# Runs a shell command in a new 80x25 pane; the pane stays after it ends.
start() {  # name command
  printf '%s\n' "$2" >"$tmp/$1.sh"
  T -f /dev/null new-session -d -x 80 -y 25 -s "$1" "env TERM=xterm-256color LANG=C.UTF-8 sh $tmp/$1.sh"
  T set-option -t "$1" remain-on-exit on >/dev/null
}
# Waits (up to 60 s) until the file has something in it.
wait_file() {
  local i
  for ((i = 0; i < 600; i++)); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  return 1
}
screen_of() { T capture-pane -p -t "$1"; }
# Waits (up to 30 s) until the pane shows the text.
wait_for() {  # name text
  local i
  for ((i = 0; i < 300; i++)); do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "pane $1 never showed '$2'"
  screen_of "$1"
  return 1
}
# Waits until the game waits for a typed key: the cursor shown, the screen still.
wait_ready() {  # name
  local i before after
  for ((i = 0; i < 60; i++)); do
    before=$(screen_of "$1")
    sleep 0.5
    after=$(screen_of "$1")
    [[ $before == "$after" && $(T display -p -t "$1" '#{cursor_flag}') == 1 ]] && return 0
  done
  return 1
}
key() {  # name key [pause]
  T send-keys -t "$1" "$2"
  sleep "${3:-0.4}"
}
# The screens, column for column (see replay_screen_compare.py); without
# python3, the rows with their blanks taken out.
compare=$(dirname "$0")/replay_screen_compare.py
squeeze() { sed 's/[[:space:]]//g' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
same_screen() {  # what screen-dump terminal-capture
  if command -v python3 >/dev/null; then
    python3 "$compare" "$2" "$3" 25 >"$tmp/diff" && return 0
  else
    diff <(squeeze <"$2") <(squeeze <"$3") >"$tmp/diff" && return 0
  fi
  fail "$1: the screens differ"
  cat "$tmp/diff"
}

# --- 1. record in the terminal ------------------------------------------------
start rec "echo \$\$ > $tmp/rec.pid; exec '$zorka' --seed 42 --record '$tmp/game.zrk'"
wait_for rec "知力" || exit 1
for k in 4 4 5; do key rec "$k"; done
wait_for rec "スペースキー" && key rec Space
wait_for rec "その考えは甘かった" && wait_for rec "リターンキー" && key rec Enter 1
wait_for rec "だが、彼は進む" && key rec Enter
wait_for rec "COMMAND ?"
for k in 6 6 2 6 2 2; do
  wait_ready rec || break
  key rec "$k" 0.2
done
# Whatever came up (a fight, a find, a trap), go on until a command is asked.
for ((i = 0; i < 12; i++)); do
  wait_ready rec && break
  key rec Space 0.3
  key rec Enter 0.3
done
wait_ready rec || fail "the recorded game never came back to a prompt"
screen_of rec >"$tmp/live.txt"
kill -TERM "$(cat "$tmp/rec.pid")"
sleep 1
T capture-pane -p -J -S - -t rec >"$tmp/after.txt"  # with what scrolled away
grep -qF "zorka: this was maze 42; play it again with --seed 42 (recorded to" "$tmp/after.txt" ||
  { fail "no seed line after the game"; cat "$tmp/after.txt"; }

head -3 "$tmp/game.zrk" | grep -qx "seed 42" || fail "the recording does not hold seed 42"
keys=$(grep -c '^key ' "$tmp/game.zrk")
((keys >= 10)) || fail "only $keys keys were recorded"
grep -q '^end' "$tmp/game.zrk" && fail "a game stopped from outside has an end line"

"$zorka" --headless --replay "$tmp/game.zrk" --screen >"$tmp/headless.txt" 2>"$tmp/err"
status=$?
[[ $status -eq 3 ]] || fail "headless replay exited $status, not 3: $(cat "$tmp/err")"
[[ ! -s $tmp/err ]] || fail "headless replay wrote: $(cat "$tmp/err")"
same_screen "headless replay vs live game" "$tmp/headless.txt" "$tmp/live.txt"

# --- 2. play it back in the terminal ------------------------------------------
start play "'$zorka' --replay '$tmp/game.zrk' --speed 4; echo \$? > '$tmp/play.status'; sleep 60"
wait_file "$tmp/play.status"
[[ $(cat "$tmp/play.status" 2>/dev/null) == 3 ]] || fail "terminal replay exited '$(cat "$tmp/play.status" 2>/dev/null)', not 3"
screen_of play >"$tmp/played.txt"
grep -qF "the recording ends here, before the end of the game" "$tmp/played.txt" || fail "no end-of-recording line"
grep -vF "zorka: " "$tmp/played.txt" >"$tmp/played_screen.txt"
same_screen "terminal replay vs headless replay" "$tmp/headless.txt" "$tmp/played_screen.txt"

# --- 3. one key changed --------------------------------------------------------
# The first step east becomes a step south; a later key finds the game elsewhere.
line=$(grep -n '^key 36' "$tmp/game.zrk" | head -1 | cut -d: -f1)
sed "${line}s/^key 36/key 32/" "$tmp/game.zrk" >"$tmp/edited.zrk"
"$zorka" --headless --replay "$tmp/edited.zrk" >/dev/null 2>"$tmp/err"
status=$?
[[ $status -eq 4 ]] || fail "edited recording: headless exit $status, not 4"
grep -qE "^zorka: $tmp/edited.zrk: line [0-9]+: .*the [0-9]+(st|nd|rd|th) key of the recording \(byte [0-9A-F]{2}h" "$tmp/err" ||
  fail "edited recording: unexpected error '$(cat "$tmp/err")'"
[[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "the error is not one line"

start edit "'$zorka' --replay '$tmp/edited.zrk' --speed 8 2>'$tmp/edit.err'; echo \$? > '$tmp/edit.status'; sleep 60"
wait_file "$tmp/edit.status"
[[ $(cat "$tmp/edit.status" 2>/dev/null) == 4 ]] || fail "edited recording: terminal exit '$(cat "$tmp/edit.status" 2>/dev/null)', not 4"
cmp -s "$tmp/err" "$tmp/edit.err" || fail "terminal and headless replays disagree: '$(cat "$tmp/edit.err")'"

((failures == 0)) && echo "recorded in the terminal ($keys keys), replayed headless and in the terminal; the edit was caught"
exit $((failures > 0))
