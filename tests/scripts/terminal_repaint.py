"""A resize repaints in one pass. Run by terminal_repaint_test.sh.

On terminals that clear in the background colour (xterm) and on those that
do not (tmux), a resize from 80 x 24 to 100 x 30 writes each cell at most
once, and leaves the screen centred in the new size.
"""

import fcntl
import re
import signal
import struct
import sys
import termios
import unicodedata

import pyte

from pty_terminal import Session, faults_after_exit

zorka = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def cells_written(data):
    """How many terminal cells the bytes write: text with its widths, sequences left out."""
    text = re.sub(rb"\x1b\[[0-9;?<>=]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>]|[\x00-\x1f]", b"", data)
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text.decode("utf-8", "replace"))


for term in ("xterm", "tmux-256color"):
    session = Session([zorka, "--seed", "7"], term=term, lines=24, columns=80)
    check(session.read_until("知力　".encode()), term + ": the game never came up")
    session.read_for(0.5)
    screen = pyte.Screen(80, 24)
    stream = pyte.ByteStream(screen)
    stream.feed(session.output)
    before = len(session.output)
    fcntl.ioctl(session.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
    session.read_for(1.0)
    after = session.output[before:]
    screen.resize(30, 100)
    stream.feed(after)
    written = cells_written(after)
    # A terminal without background-colour erase gets every cell written;
    # its bottom-right corner can only be filled by writing the cell before
    # it again and inserting, which is one cell more.
    check(0 < written <= 100 * 30 + 1, "%s: the resize wrote %d cells for a screen of 3000" % (term, written))
    # The ability entry (row 10 of the game's screen) at line 12, column 26.
    row = "".join(screen.buffer[12][c].data for c in range(26, 32))
    check(row.startswith("知力"), "%s: the screen is not centred after the resize: %r" % (term, screen.display[12]))
    check(screen.buffer[0][0].data == " ", "%s: the old screen shows through: %r" % (term, screen.display[0]))
    session.signal(signal.SIGTERM)
    check(session.finish() == 143, term + ": the game did not end on SIGTERM")
    for fault in faults_after_exit(session.output):
        check(False, "%s: after the resize and SIGTERM: %s" % (term, fault))

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
