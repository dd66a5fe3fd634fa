#!/usr/bin/env bash
# The browser build (make web) in headless Chromium, driven by puppeteer-core
# (web/test): keys typed in the page show what the headless run of the same
# keys shows, as text and as pixels; SPACE with another key of its group;
# recordings downloaded from the page and opened in it; the touch keypad;
# CPU while the page waits; the screen's size choices; controls that never
# type into the game; the message log; the saved game and Continue; game
# links; replay controls; the maze picker; offline play. Skipped (77) where Emscripten, Chromium, node or
# the test's npm packages are missing.
# Usage: bash web_page_test.sh path/to/zorka
# Test labels: slow
# Test timeout: 1200
set -uo pipefail

zorka=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
skip() {
  echo "skipped: $*"
  exit 77
}
command -v emcmake >/dev/null || skip "no Emscripten to build the page (apt-get install emscripten)"
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[[ -n $chromium ]] || skip "no Chromium to run the page in (apt-get install chromium)"
command -v node >/dev/null || skip "no node to drive the browser (apt-get install nodejs)"
[[ -d $repo/web/test/node_modules/puppeteer-core ]] ||
  skip "puppeteer-core is not installed: run npm ci in web/test"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! make -C "$repo" web JOBS="${JOBS:-4}" >"$log" 2>&1; then
  cat "$log"
  echo "make web failed" >&2
  exit 1
fi
cd "$repo/web/test" || exit 1
# One line per test case, each named with its outcome.
node --test-reporter=tap page_test.mjs --zorka "$zorka" --site "$repo/build-web" --chromium "$chromium"
