"""Every way out of the terminal game leaves the terminal as the user had it.

Run by terminal_ways_out_test.sh: python3 terminal_ways_out.py ZORKA DATA_DIR TMP_DIR.
Each way out (the farewell after a death and after a victory, CTRL+Q, SIGTERM,
a crash, a replay stopped with q, a replay that runs out of keys) must leave no SGR
attribute set, the cursor shown, the keyboard protocol off and the main
screen on, and what it leaves behind must be readable on any background: no
glyph in a fixed colour on the terminal's own background. SIGTSTP from
outside hands the terminal back before the game stops, and SIGCONT takes it
again, repaints, and the game goes on; CTRL+Z itself does nothing.
"""

import os
import re
import signal
import sys
import termios

from pty_terminal import ALTERNATE_SCREEN, KEYBOARD_PROTOCOL_OFF, KEYBOARD_PROTOCOL_ON, MAIN_SCREEN
from pty_terminal import Session, faults_after_exit, screen_of, sgr_left_set, text_left

zorka, data, tmp = sys.argv[1:4]
failures = []
ABILITY = "知力　".encode()  # the ability entry is up


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def check_exit(name, session, status, expected):
    got = session.finish()
    check(got == expected, "%s: exit status %s, expected %s" % (name, got, expected))
    for fault in faults_after_exit(session.output):
        check(False, "%s: %s" % (name, fault))
    return text_left(session.output)


# The farewell after a death and after a victory, replayed.
for name in ("death_game", "won_game"):
    session = Session([zorka, "--replay", os.path.join(data, name + ".zrec"), "--speed", "1000"])
    left = check_exit(name, session, None, 0)
    check("presented by." in left, "%s: the farewell is not left behind: %r" % (name, left))

# A replay stopped with q, and one that runs out of keys before the end.
session = Session([zorka, "--replay", os.path.join(data, "death_game.zrec")])
check(session.read_until(ABILITY), "replay: the game never came up")
session.send(b"q")
check_exit("a replay stopped with q", session, None, 0)

with open(os.path.join(data, "death_game.zrec"), encoding="utf-8") as whole:
    lines = whole.readlines()
cut = os.path.join(tmp, "cut.zrec")
with open(cut, "w", encoding="utf-8") as part:
    part.writelines(lines[:40])
session = Session([zorka, "--replay", cut, "--speed", "1000"])
check_exit("a replay cut short", session, None, 3)

# CTRL+Q and SIGTERM during play, with the keyboard protocol on.
session = Session([zorka, "--seed", "3"], keyboard_protocol=True)
check(session.read_until(ABILITY), "CTRL+Q: the game never came up")
check(KEYBOARD_PROTOCOL_ON.search(session.output) is not None, "CTRL+Q: the keyboard protocol was never on")
start = len(session.output)
session.send(b"\x1b[113;5u\x1b[113;5:3u")  # CTRL+Q pressed and let go of
check(session.read_until(b"(y/n)", start=start), "CTRL+Q did not ask")
session.send(b"\x1b[121u\x1b[121;1:3u")
check_exit("CTRL+Q", session, None, 143)

session = Session([zorka, "--seed", "3"], keyboard_protocol=True)
check(session.read_until(ABILITY), "SIGTERM: the game never came up")
session.signal(signal.SIGTERM)
check_exit("SIGTERM", session, None, 143)

# A crash (SIGABRT from outside stands for one): the terminal is put back
# from the signal handler.
session = Session([zorka, "--seed", "3"], keyboard_protocol=True)
check(session.read_until(ABILITY), "a crash: the game never came up")
session.signal(signal.SIGABRT)
check_exit("a crash", session, None, 128 + signal.SIGABRT)

# SIGTSTP and SIGCONT during play.
session = Session([zorka, "--seed", "3"], keyboard_protocol=True)
check(session.read_until(ABILITY), "SIGTSTP: the game never came up")
session.read_for(0.3)
session.send(b"\x1a")  # CTRL+Z, raw: nothing
check(session.stopped(0.5) is None and session.status is None, "CTRL+Z stopped or ended the game")
before_stop = len(session.output)
session.signal(signal.SIGTSTP)
check(session.stopped() == signal.SIGTSTP, "SIGTSTP did not stop the game")
handed_back = session.output[before_stop:]
check(MAIN_SCREEN in handed_back, "SIGTSTP: the alternate screen was not left: %r" % handed_back)
check(KEYBOARD_PROTOCOL_OFF.search(handed_back) is not None, "SIGTSTP: the keyboard protocol was not switched off")
check(b"\x1b[?25h" in handed_back, "SIGTSTP: the cursor is not shown")
check(not sgr_left_set(session.output), "SIGTSTP: attributes left set: %s" % sgr_left_set(session.output))
lflag = session.modes()[3]
check(lflag & termios.ICANON and lflag & termios.ECHO, "SIGTSTP: the terminal's own settings are not back")
# The shell writes meanwhile; the game's screen must come back over it.
os.write(session.slave, b"\r\n[1]+  Stopped                 zorka\r\n$ ")
before_continue = len(session.output)
session.signal(signal.SIGCONT)
check(session.read_until(ALTERNATE_SCREEN, 5, before_continue), "SIGCONT: the alternate screen is not taken again")
check(session.read_until(ABILITY, 5, before_continue), "SIGCONT: the screen is not repainted")
session.read_for(0.3)
taken_again = session.output[before_continue:]
back_at = taken_again.find(ALTERNATE_SCREEN)
check(
    re.search(rb"\x1b\[[0-9;]*[HfABd]", taken_again[:back_at]) is None,
    "SIGCONT: the cursor moves on the main screen before the alternate screen is back: %r" % taken_again[:back_at],
)
check(KEYBOARD_PROTOCOL_ON.search(taken_again) is not None, "SIGCONT: the keyboard protocol is not switched on again")
check(not session.modes()[3] & termios.ICANON, "SIGCONT: the terminal is not raw again")
check(
    "Stopped" not in "\n".join(screen_of(taken_again).display),
    "SIGCONT: the shell's words are still on the game's screen",
)
session.send(b"\x1b[53u\x1b[53;1:3u")  # 5
session.read_for(1.0)
check(
    "知力　5" in "\n".join(screen_of(session.output[before_continue:]).display),
    "SIGCONT: the game does not take keys: %s" % "|".join(screen_of(session.output[before_continue:]).display),
)
session.signal(signal.SIGTERM)
check_exit("SIGTSTP, SIGCONT, SIGTERM", session, None, 143)

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
