// Where a terminal-style frontend shows the machine and gets its input: the
// real terminal (TerminalScreen), or a stand-in in tests. Drivers that decide
// what the input means (live play, a replay) work over this.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/terminal/view_layout.hpp"
#include "machine/text_screen.hpp"

namespace zorka::terminal {

class Presenter {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Wake { input, deadline, redraw };

  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  virtual ~Presenter() = default;

  // Brings the screen to the user. The screen must outlive the presenter,
  // which may redraw it by itself (after a resize).
  virtual void show(const machine::TextScreen& screen) = 0;
  // Shows the screen and beeps.
  virtual void bell(const machine::TextScreen& screen) = 0;
  // Blocks until input has arrived, the deadline (if any) has passed, or the
  // screen was redrawn. Throws machine::InputEnded when the user has gone.
  virtual Wake wait(std::optional<Clock::time_point> deadline) = 0;
  // The bytes of input that have arrived, without blocking.
  virtual std::string read_input() = 0;
  // The time that deadlines are measured in.
  [[nodiscard]] virtual Clock::time_point now() const { return Clock::now(); }

  // True when the terminal can report the mouse.
  [[nodiscard]] virtual bool mouse_available() const { return false; }
  // Has the terminal report the mouse, or stop; the reports arrive with the
  // input. The terminal stops them whenever it is restored.
  virtual void set_mouse_tracking(bool /*on*/) {}
  // The terminal speaks the progressive keyboard protocol: keys arrive with
  // their repeats and releases.
  [[nodiscard]] virtual bool keyboard_protocol() const { return false; }
  // The power switch was pressed: asks the player, outside the game's
  // picture, whether to end the game, and puts the picture back. True to end.
  virtual bool confirm_power_off() { return false; }
  // Sees the bytes the terminal sends while show() waits for a terminal large
  // enough (they are dropped after it); it may throw machine::InputEnded to
  // end the wait.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): an override keeps the hook
  virtual void on_hidden_input(std::function<void(std::string_view)> /*hook*/) {}
  // Where the text screen stands in the terminal as last shown.
  [[nodiscard]] virtual ViewLayout view() const { return layout_view(machine::kRows, machine::kColumns, false); }
};

}  // namespace zorka::terminal
