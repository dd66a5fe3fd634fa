#!/usr/bin/env bash
# The browser page's first visit: bytes over the wire and time to the title
# against a blank page, in headless Chromium from the page's own server
# (tools/serve_web.py, precompressed files). Builds the page (make web).
# Exits 77 where Emscripten, Chromium or the test's npm packages are missing.
#   tools/measure_web_load.sh [zorka binary, unused]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if ! command -v emcmake >/dev/null || [[ -z $chromium ]] || [[ ! -d $root/web/test/node_modules/puppeteer-core ]]; then
  echo "measure_web_load: needs Emscripten, Chromium and npm ci in web/test; not measured"
  exit 77
fi
make -C "$root" web JOBS="${JOBS:-4}" >/dev/null || exit 1
site=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$site"
}
trap cleanup EXIT
cp -p "$root"/build-web/* "$site"/
# The page to compare with: nothing but a title.
printf '<!doctype html><html lang="en"><meta charset="utf-8"><title>blank</title><p>blank</p></html>\n' >"$site/blank.html"
ZORKA_SERVE_QUIET=1 python3 "$root/tools/serve_web.py" "$site" 0 >"$site/.server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$site/.server.log")
  [[ -n $port ]] && break
  sleep 0.05
done
[[ -n $port ]] || { echo "measure_web_load: the server did not start" >&2; exit 1; }
cd "$root/web/test" && node load_bench.mjs --origin "http://127.0.0.1:$port" --chromium "$chromium" --runs "${RUNS:-7}"
