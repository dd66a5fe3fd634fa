# Shared by the pty tests (sourced, not run): finds a python3 with pyte, the
# terminal emulator model, and runs the test's Python half with the binary,
# the test data and a scratch folder.
# The caller has set `zorka` to the binary under test.
set -uo pipefail
zorka=$(cd "$(dirname "$zorka")" && pwd)/$(basename "$zorka")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import pyte' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [[ -z $python ]]; then
  echo "no python3 with pyte (python3-pyte); skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run_pty_test NAME.py: runs it; its status is the test's.
run_pty_test() {
  PYTHONPATH=$here "$python" "$here/$1" "$zorka" "$here/../data" "$tmp"
}
