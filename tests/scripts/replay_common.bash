# Shared by the replay tests (sourced, not run): the binary under test from
# the first argument, a temporary directory with a private tmux server (`T`),
# both removed on exit, and a failure count (`fail`).
set -uo pipefail

zorka=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v tmux >/dev/null || { echo "tmux is not installed; skipping"; exit 77; }
tmp=$(mktemp -d)
sock=$tmp/tmux.sock
T() { tmux -S "$sock" "$@"; }
trap 'T kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
