#!/usr/bin/env bash
# Every way out leaves the terminal as it was, and SIGTSTP / SIGCONT hand it
# back and take it again: the real binary on a pseudo-terminal, seen through
# a terminal emulator model (pyte). See terminal_ways_out.py.
# Usage: bash terminal_ways_out_test.sh path/to/zorka
zorka=$1
source "$(dirname "$0")/pty_common.bash"
run_pty_test terminal_ways_out.py
