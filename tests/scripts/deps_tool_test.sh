#!/usr/bin/env bash
# tools/deps on a list of its own, with apt-get, sudo and dpkg-query stood in
# for: what is there passes in silence, what is missing is named in one line
# with the command that installs it, installing runs apt-get once for
# exactly the missing packages (never with ZORKA_NO_INSTALL=1), and a list
# or a target it cannot read is an error. Then the list of skipped tests
# that `make test` prints, from a ctest report of each kind of skip.
# Usage: bash deps_tool_test.sh path/to/zorka
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
unset ZORKA_NO_INSTALL  # `ZORKA_NO_INSTALL=1 make test` must not turn off what is tested here
command -v python3 >/dev/null || skip "python3 is not installed"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bin=$tmp/bin
mkdir -p "$bin" "$tmp/data/v1"
touch "$tmp/data/v1/table.txt"
printf '#!/bin/sh\nexit 0\n' >"$bin/zorka-test-there"
# apt-get "installs" a package by making the command of the same name.
cat >"$bin/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$tmp/apt.log"
[ "\$1" = install ] || exit 0
for package; do case \$package in -*|install) ;; *) printf '#!/bin/sh\n' >"$bin/\$package"; chmod +x "$bin/\$package";; esac; done
EOF
printf '#!/bin/sh\n[ "$1" = -n ] && shift\nexec "$@"\n' >"$bin/sudo"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
chmod +x "$bin"/*

cat >"$tmp/deps.list" <<EOF
# check                     debian            homebrew  targets
cmd:zorka-test-there        there-pkg         there     game
header:cstdio               libstdc++-dev     -         game
file:$tmp/data/v*/table.txt data-pkg          -         game,test
cmd:zorka-test-gone         zorka-test-gone   gone      test
cmd:zorka-test-also-gone    zorka-test-also-gone -      test,web
header:zorka_no_such.h      zorka-no-such-dev -         web
python:zorka_no_such_module python3-zorka     -         python
EOF
deps() {
  ZORKA_DEPS_LIST=$tmp/deps.list PATH="$bin:$PATH" bash "$src/tools/deps" "$@" >"$tmp/out" 2>&1
  status=$?
  out=$(cat "$tmp/out")
}

# What is there: silence and success, for the targets asked and no others.
deps check game
[[ $status == 0 && -z $out ]] || fail "check game: status $status, said '$out'"

# What is missing: one line naming it and the exact command, status 1;
# --optional says the same and succeeds.
deps check test web python
lines=$(wc -l <"$tmp/out")
[[ $status == 1 && $lines == 1 ]] || fail "check test web python: status $status, $lines lines: $out"
for word in zorka-test-gone zorka-test-also-gone zorka_no_such.h zorka_no_such_module \
  "apt-get install python3-zorka zorka-no-such-dev zorka-test-also-gone zorka-test-gone"; do
  [[ $out == *"$word"* ]] || fail "check test web python does not name '$word': $out"
done
[[ $out != *data-pkg* && $out != *there-pkg* ]] || fail "check names what is there: $out"
deps check --optional web
[[ $status == 0 && $out == *zorka_no_such.h* && $out != *zorka-test-gone* ]] ||
  fail "check --optional web: status $status, said '$out'"

# Installing off: nothing is run, the command is named, status 1.
ZORKA_NO_INSTALL=1 deps install test
[[ $status == 1 && ! -e $tmp/apt.log && $out == *"apt-get install zorka-test-also-gone zorka-test-gone"* ]] ||
  fail "ZORKA_NO_INSTALL=1 install test: status $status, apt-get ran: $(cat "$tmp/apt.log" 2>/dev/null), said '$out'"

# Installing: one line saying what, apt-get for exactly the missing ones,
# then they are there.
deps install test
[[ $status == 0 ]] || fail "install test: status $status: $out"
[[ $out == "zorka: installing for test: zorka-test-also-gone zorka-test-gone" ]] ||
  fail "install test said: $out"
grep -qx "install -y -qq --no-install-recommends zorka-test-also-gone zorka-test-gone" "$tmp/apt.log" ||
  fail "apt-get was not asked for exactly the missing packages: $(cat "$tmp/apt.log")"
deps check test
[[ $status == 0 && -z $out ]] || fail "after installing, check test: status $status, said '$out'"
# A package apt-get cannot make good is still reported, and the install fails.
deps install python
[[ $status == 1 && $out == *zorka_no_such_module* ]] || fail "install python after a vain install: status $status, said '$out'"

# Errors: an unknown target, a line of the wrong shape, no list.
deps check nonesuch
[[ $status == 2 && $out == *nonesuch* ]] || fail "an unknown target: status $status, said '$out'"
echo "cmd:broken only-two-fields" >>"$tmp/deps.list"
deps check game
[[ $status == 2 && $out == *broken* ]] || fail "a malformed line: status $status, said '$out'"
ZORKA_DEPS_LIST=$tmp/none bash "$src/tools/deps" check game >/dev/null 2>&1
[[ $? == 2 ]] || fail "a missing list is not an error"

# The project's own list reads, and names the packages of every target.
packages=$(bash "$src/tools/deps" packages all) || fail "tools/deps packages all failed"
for package in libpng-dev libncurses-dev libgtest-dev xvfb chromium pybind11-dev; do
  grep -qx "$package" <<<"$packages" || fail "tools/deps.list has no $package"
done

# The list of skipped tests: each kind of reason, tests grouped by reason,
# the tests that ran left out.
cat >"$tmp/report.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="5" failures="0" skipped="4">
  <testcase name="script.window_play_test" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>checking&#10;skipped: Xvfb is not installed&#10;</system-out></testcase>
  <testcase name="script.window_sound_test" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>skipped: Xvfb is not installed</system-out></testcase>
  <testcase name="Files.ReadOnly" status="notrun"><skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] Files.ReadOnly&#10;files_test.cpp:12: Skipped&#10;permission bits do not stop root&#10;[  SKIPPED ] Files.ReadOnly (0 ms)</system-out></testcase>
  <testcase name="script.font_table_test" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>the fonts are not in /usr/share/fonts; skipping&#10;</system-out></testcase>
  <testcase name="script.readme_test" status="run"><system-out>skipped: not really</system-out></testcase>
</testsuite>
EOF
python3 "$src/tools/skipped_tests.py" "$tmp/report.xml" >"$tmp/summary" || fail "skipped_tests.py failed"
cat >"$tmp/expected" <<'EOF'

Skipped: 4 test(s), and why:
  script.window_play_test, script.window_sound_test
      Xvfb is not installed
  Files.ReadOnly
      permission bits do not stop root
  script.font_table_test
      the fonts are not in /usr/share/fonts; skipping
EOF
diff -u "$tmp/expected" "$tmp/summary" || fail "the list of skipped tests is not as expected"
sed -i 's/status="notrun"/status="run"/' "$tmp/report.xml"
[[ -z $(python3 "$src/tools/skipped_tests.py" "$tmp/report.xml") ]] || fail "a run with nothing skipped lists something"
python3 "$src/tools/skipped_tests.py" "$tmp/nonesuch.xml" 2>/dev/null && fail "a missing report is not an error"
finish
