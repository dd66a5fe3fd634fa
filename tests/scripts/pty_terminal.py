"""The real binary on a pseudo-terminal, seen through a terminal emulator model.

Used by the terminal tests (imported, not run). A Session starts zorka on a
fresh pty of the size asked for and plays the terminal: it answers the
start-up questions (device attributes, cursor positions and, when asked to,
the keyboard protocol's flags) and keeps every byte zorka writes. The checks
replay those bytes into pyte, a VT emulator, and into a small SGR tracker of
their own (pyte forgets blink), to see what the terminal is left with.
"""

import fcntl
import os
import re
import select
import signal
import struct
import termios
import time

import pyte

KEYBOARD_PROTOCOL_ON = re.compile(rb"\x1b\[>[0-9]*u")
KEYBOARD_PROTOCOL_OFF = re.compile(rb"\x1b\[<[0-9]*u")
MAIN_SCREEN = b"\x1b[?1049l"
ALTERNATE_SCREEN = b"\x1b[?1049h"


class Session:
    """zorka as a job of a small shell of its own on the pty: the shell leads
    the session and puts zorka in a foreground process group of its own, as a
    job-control shell does (a process group without such a parent could not be
    stopped), and reports zorka's stops and its end through a pipe."""

    def __init__(self, argv, term="xterm", lines=25, columns=80, keyboard_protocol=False):
        self.keyboard_protocol = keyboard_protocol
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        self.output = b""
        self.answered = 0
        self.status = None
        self.reports = b""
        report_read, report_write = os.pipe()
        shell = os.fork()
        if shell == 0:
            try:
                os.close(report_read)
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                os.close(self.master)
                env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
                job = os.fork()
                if job == 0:
                    os.setpgid(0, 0)
                    # The job takes the foreground itself too, as job-control
                    # shells do: were it to wait for its parent, a loaded
                    # machine could let zorka touch the terminal first, from
                    # the background, and be stopped by SIGTTOU.
                    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                    os.tcsetpgrp(self.slave, os.getpid())
                    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                    for fd in (0, 1, 2):
                        os.dup2(self.slave, fd)
                    os.close(report_write)
                    os.execve(argv[0], argv, env)
                # The same from this side, as shells do; the job may have
                # done both and started zorka already, and then the system
                # refuses the group change (EACCES): that is no failure.
                try:
                    os.setpgid(job, job)
                except OSError:
                    pass
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                try:
                    os.tcsetpgrp(self.slave, job)
                except OSError:
                    pass
                os.write(report_write, b"pid %d\n" % job)
                while True:
                    _, status = os.waitpid(job, os.WUNTRACED)
                    if os.WIFSTOPPED(status):
                        os.write(report_write, b"stopped %d\n" % os.WSTOPSIG(status))
                        continue
                    code = 128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
                    os.write(report_write, b"exit %d\n" % code)
                    os._exit(0)
            finally:
                os._exit(90)
        os.close(report_write)
        self.shell = shell
        self.report_fd = report_read
        while b"\n" not in self.reports:
            data = os.read(report_read, 64)
            if not data:
                raise RuntimeError("the pseudo-terminal's shell ended before it started %s" % argv[0])
            self.reports += data
        self.pid = int(self.reports.split(b"\n")[0].split()[1])
        self.reports = self.reports.split(b"\n", 1)[1]

    def _report(self, kind, seconds):
        """Reads the shell's reports until one of `kind` comes; its number or None."""
        until = time.monotonic() + seconds
        while True:
            for line in self.reports.split(b"\n")[:-1]:
                self.reports = self.reports.split(b"\n", 1)[1]
                word, number = line.split()
                if word == b"exit":
                    self.status = int(number)
                if word == kind:
                    return int(number)
                if word == b"exit":
                    return None
            if time.monotonic() >= until:
                return None
            self._read(time.monotonic() + 0.02)
            ready, _, _ = select.select([self.report_fd], [], [], 0.01)
            if ready:
                self.reports += os.read(self.report_fd, 256)

    def _answer(self):
        while True:
            found = [(self.output.find(q, self.answered), q) for q in (b"\x1b[6n", b"\x1b[?u", b"\x1b[c")]
            found = [(at, q) for at, q in found if at >= 0]
            if not found:
                return
            at, question = min(found)
            if question == b"\x1b[6n":
                self.send(b"\x1b[1;2R")
            elif question == b"\x1b[?u":
                if self.keyboard_protocol:
                    self.send(b"\x1b[?0u")
            else:
                self.send(b"\x1b[?62;22c")
            self.answered = at + len(question)

    def _read(self, until):
        left = max(0.0, until - time.monotonic())
        ready, _, _ = select.select([self.master], [], [], min(left, 0.05))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # EIO once nothing has the pty open any more
            return False
        if not data:
            return False
        self.output += data
        self._answer()
        return True

    def send(self, data):
        os.write(self.master, data)

    def signal(self, sig):
        os.kill(self.pid, sig)

    def read_until(self, text, seconds=10.0, start=0):
        """Reads until the output after `start` holds `text` (bytes)."""
        until = time.monotonic() + seconds
        while self.output.find(text, start) < 0:
            if time.monotonic() >= until:
                return False
            self._read(until)
        return True

    def read_for(self, seconds):
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            self._read(until)

    def stopped(self, seconds=5.0):
        """Waits until zorka is stopped by a signal; the signal, or None."""
        if self.status is not None:
            return None
        stop = self._report(b"stopped", seconds)
        while self._read(time.monotonic() + 0.1):  # what it wrote before it stopped
            pass
        return stop

    def finish(self, seconds=30.0):
        """Waits for the end, reading everything; the exit status (128 + signal for a signal), or None."""
        if self.status is None:
            self._report(b"exit", seconds)
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self._report(b"exit", 5)
        os.waitpid(self.shell, 0)
        while self._read(time.monotonic() + 0.1):
            pass
        os.close(self.slave)
        os.close(self.master)
        os.close(self.report_fd)
        return self.status

    def modes(self):
        """The pty's settings as the program left them."""
        return termios.tcgetattr(self.slave)


def screen_of(data, lines=25, columns=80):
    screen = pyte.Screen(columns, lines)
    pyte.ByteStream(screen).feed(data)
    return screen


def sgr_left_set(data):
    """The SGR attributes still in force after `data`: a set of names."""
    state = {}
    for match in re.finditer(rb"\x1b\[([0-9;:]*)m", data):
        params = match.group(1).replace(b":", b";").split(b";")
        numbers = [int(p) if p else 0 for p in params]
        i = 0
        while i < len(numbers):
            n = numbers[i]
            if n == 0:
                state.clear()
            elif n in (1, 2):
                state["bold/dim"] = n
            elif n == 3:
                state["italic"] = n
            elif n == 4:
                state["underline"] = n
            elif n in (5, 6):
                state["blink"] = n
            elif n == 7:
                state["reverse"] = n
            elif n == 8:
                state["hidden"] = n
            elif n == 9:
                state["strike"] = n
            elif n in (21, 22):
                state.pop("bold/dim", None)
            elif n == 23:
                state.pop("italic", None)
            elif n == 24:
                state.pop("underline", None)
            elif n == 25:
                state.pop("blink", None)
            elif n == 27:
                state.pop("reverse", None)
            elif n == 28:
                state.pop("hidden", None)
            elif n == 29:
                state.pop("strike", None)
            elif 30 <= n <= 37 or 90 <= n <= 97:
                state["foreground"] = n
            elif n == 39:
                state.pop("foreground", None)
            elif 40 <= n <= 47 or 100 <= n <= 107:
                state["background"] = n
            elif n == 49:
                state.pop("background", None)
            elif n in (38, 48):
                state["foreground" if n == 38 else "background"] = n
                if i + 1 < len(numbers):
                    i += 4 if numbers[i + 1] == 2 else 2
            i += 1
    return set(state)


def cursor_shown_at_end(data):
    shown = [m.start() for m in re.finditer(re.escape(b"\x1b[?25h"), data)]
    hidden = [m.start() for m in re.finditer(re.escape(b"\x1b[?25l"), data)]
    return not hidden or (shown and shown[-1] > hidden[-1])


def keyboard_protocol_off_at_end(data):
    on = [m.start() for m in KEYBOARD_PROTOCOL_ON.finditer(data)]
    off = [m.start() for m in KEYBOARD_PROTOCOL_OFF.finditer(data)]
    return not on or (off and off[-1] > on[-1])


def left_behind(data):
    """What the main screen shows after the program: the bytes after it left the alternate screen."""
    at = data.rfind(MAIN_SCREEN)
    return data[at + len(MAIN_SCREEN):] if at >= 0 else data


def faults_after_exit(data):
    """What is wrong with the terminal as the program left it: a list of words."""
    faults = []
    left = sgr_left_set(data)
    if left:
        faults.append("attributes still set: " + ", ".join(sorted(left)))
    if not cursor_shown_at_end(data):
        faults.append("the cursor is left hidden")
    if not keyboard_protocol_off_at_end(data):
        faults.append("the keyboard protocol is left on")
    if data.rfind(ALTERNATE_SCREEN) > data.rfind(MAIN_SCREEN):
        faults.append("the alternate screen is left on")
    if data.rfind(MAIN_SCREEN) >= 0 and re.search(rb"\x1b\[[0-9;]*[HfABd]", left_behind(data)):
        faults.append("the cursor is moved on the main screen, over what the shell wrote")
    screen = screen_of(left_behind(data))
    for row in range(screen.lines):
        for column in range(screen.columns):
            cell = screen.buffer[row][column]
            if cell.data.strip() and cell.fg != "default" and cell.bg == "default":
                faults.append(
                    "row %d column %d: '%s' in %s on the terminal's own background" % (row, column, cell.data, cell.fg)
                )
                break
    return faults


def text_left(data):
    screen = screen_of(left_behind(data))
    return "\n".join(line.rstrip() for line in screen.display)
