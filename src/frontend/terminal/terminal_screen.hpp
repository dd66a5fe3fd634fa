// The real terminal, through ncursesw: shows the text screen, rings the
// bell, waits for input with a deadline and hands over the bytes the
// terminal sent. What the keys mean is up to whoever drives it (the play
// driver, a replay).
//
// Opening puts the terminal in raw mode: keys never raise signals (CTRL+C,
// CTRL+Z and CTRL+\ are plain bytes) and nothing echoes. The terminal is
// restored when the screen is closed or destroyed, when a terminating
// signal arrives (the next wait or read throws machine::InputEnded), and,
// as far as a signal handler can, on a crash; mouse reporting and the
// keyboard protocol, if they were switched on, are switched off each of
// those times.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/live/device.hpp"
#include "frontend/terminal/presenter.hpp"
#include "machine/machine.hpp"

namespace zorka::terminal {

// The terminal cannot be used; the message is one line.
struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TerminalOptions {
  // Switch a terminal that speaks the progressive keyboard protocol to it
  // (keys with their repeats and releases) for as long as the game runs.
  bool keyboard_protocol = false;
  bool mute = false;  // the bell stays silent
  // The game is recorded, so one switched off can be continued; without a
  // recording the power switch's question says the game will be lost.
  bool recorded = false;
};

class TerminalScreen : public Presenter {
 public:
  // Opens the terminal on standard input and output; throws TerminalError
  // when either is no terminal, no UTF-8 locale exists or the terminal type
  // is unknown. Asks the terminal what it can do (a short wait at most).
  explicit TerminalScreen(TerminalOptions options = {});
  ~TerminalScreen() override;

  // Brings the screen to the terminal; only cells that changed since the
  // last time are sent, each colour change once, all in one write. The screen must outlive this object, which redraws
  // it after a resize. While the terminal is smaller than 80 x 24 a message
  // asks for a larger one and this blocks, discarding keys, until it is.
  void show(const machine::TextScreen& screen) override;
  // Shows the screen and beeps.
  void bell(const machine::TextScreen& screen) override;

  // Blocks until the terminal has sent something, the deadline (if any)
  // has passed, or the screen was redrawn after a resize. Never spins.
  Wake wait(std::optional<Clock::time_point> deadline) override;
  // What the terminal has sent so far, without blocking.
  std::string read_input() override;
  // Throws machine::InputEnded if a terminating signal has arrived.
  void check_signals();
  // Sees what the terminal sends while show() waits for a terminal large
  // enough (those keys are dropped after it); it may throw
  // machine::InputEnded to end the wait, as a replay's q does.
  void on_hidden_input(std::function<void(std::string_view)> hook) override;

  // The terminal type is known to report the mouse.
  [[nodiscard]] bool mouse_available() const override;
  // Switches xterm mouse reporting; it goes off again whenever the terminal
  // is restored, a crash included.
  void set_mouse_tracking(bool on) override;
  [[nodiscard]] ViewLayout view() const override;
  [[nodiscard]] bool keyboard_protocol() const override;
  // Asks on the line below the picture (or over its bottom line, put back
  // after) whether to switch the game off; y or Y says yes.
  bool confirm_power_off() override;

  // Restores the terminal. With `leave_text`, the last screen shown stays
  // readable in the terminal afterwards.
  void close(bool leave_text);
  // Restores the terminal, leaving this (final) screen readable in it.
  void close(const machine::TextScreen& final_screen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorka::terminal
