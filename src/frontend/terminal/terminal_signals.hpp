// Signals while the terminal is in the game's hands.
//
// Every signal whose default action would end the process is taken, so that
// none leaves the terminal in the game's modes. Those sent to end the game
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
// SIGXCPU, SIGXFSZ, the profiling timers, SIGIO, the real-time signals and
// the system's own such), SIGWINCH and SIGCONT are only noted (and wake the
// frontend through a pipe), so the game ends or redraws at its next wait
// with the terminal restored in the ordinary way; one that was set to be
// ignored stays ignored. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) puts the terminal's saved settings back and writes its
// reset sequence from the handler, then lets the signal take its course.
// SIGTSTP from outside (the keyboard cannot send it: its keys are raw) is
// noted too, so that the frontend can hand the terminal back before it
// stops itself with `stop_now`. The handlers in place before are back once
// the watch ends.
#pragma once

#include <termios.h>

#include <csignal>
#include <string_view>

namespace zorka::terminal {

class SignalWatch {
 public:
  // `tty_fd` and `saved` are what a crash restores; `reset` is the terminal's
  // reset sequence (normal attributes, cursor shown, main screen).
  SignalWatch(int tty_fd, const termios& saved, std::string_view reset);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Replaces the reset sequence that a crash writes.
  void set_reset(std::string_view reset);

  // Readable whenever a signal has been noted since the last drain().
  [[nodiscard]] int wake_fd() const;
  void drain();
  // The terminating signal received, or 0.
  [[nodiscard]] int termination() const;
  // True once after each window-size change.
  bool take_resize();
  // True once after the process was continued from a stop.
  bool take_continue();
  // True once after each SIGTSTP.
  bool take_stop();
  // Stops the process as SIGTSTP would have; returns once it is continued.
  void stop_now();
};

}  // namespace zorka::terminal
