#!/usr/bin/env bash
# A resize repaints the terminal in one pass, each cell written once, and
# the screen comes out centred: the real binary on a pseudo-terminal, seen
# through a terminal emulator model (pyte). See terminal_repaint.py.
# Usage: bash terminal_repaint_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/pty_common.bash"
run_pty_test terminal_repaint.py
