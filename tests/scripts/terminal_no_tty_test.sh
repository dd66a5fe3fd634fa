#!/usr/bin/env bash
# Without a terminal (standard input or output redirected) the game says so
# in one line, points to --headless, and exits with status 2, leaving
# nothing behind on its output; so does a terminal type that cannot place
# the cursor.
# Usage: bash terminal_no_tty_test.sh path/to/zorka
zorka=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

check() {
  local name=$1 status=$2
  local lines
  lines=$(wc -l <"$tmp/err")
  [[ $status == 2 ]] || { echo "FAIL: $name: exit status $status, not 2"; failures=$((failures + 1)); }
  [[ $lines == 1 ]] || { echo "FAIL: $name: $lines lines on stderr, not 1"; failures=$((failures + 1)); }
  grep -q '^zorka: .*--headless' "$tmp/err" || { echo "FAIL: $name: the error does not name --headless: $(cat "$tmp/err")"; failures=$((failures + 1)); }
  [[ ! -s $tmp/out ]] || { echo "FAIL: $name: something was written to stdout"; failures=$((failures + 1)); }
}

"$zorka" </dev/null >"$tmp/out" 2>"$tmp/err"
check "stdin and stdout redirected" $?
"$zorka" --seed 4 </dev/null >"$tmp/out" 2>"$tmp/err"
check "with a seed" $?
if command -v script >/dev/null 2>&1 && script -qec true /dev/null >/dev/null 2>&1; then
  # A terminal on stdin only, output to a file.
  script -qec "\"$zorka\" >$tmp/out 2>$tmp/err; echo \$? >$tmp/status" /dev/null </dev/null >/dev/null 2>&1
  check "stdout a file" "$(cat "$tmp/status")"
  # A terminal that cannot place the cursor is refused in one line as well.
  script -qec "TERM=dumb \"$zorka\" 2>$tmp/err; echo \$? >$tmp/status" /dev/null </dev/null >/dev/null 2>&1
  [[ $(cat "$tmp/status") == 2 && $(wc -l <"$tmp/err") == 1 ]] && grep -q "^zorka: .*'dumb'" "$tmp/err" ||
    { echo "FAIL: TERM=dumb: status $(cat "$tmp/status"), error: $(cat "$tmp/err")"; failures=$((failures + 1)); }
fi
((failures == 0)) && echo "all checks passed"
((failures == 0))
