// The terminal frontend for live play: keys, the key matrix and the clock
// come from the real terminal and the real time; the screen is shown on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/terminal/held_keys.hpp"
#include "frontend/terminal/key_decoder.hpp"
#include "frontend/terminal/presenter.hpp"
#include "frontend/terminal/terminal_screen.hpp"
#include "machine/machine.hpp"

namespace zorka::terminal {

// Drives the machine from a terminal: what the terminal sends are key
// presses (typed into the type-ahead and held in the key matrix as
// HeldKeys says), releases where the terminal reports them, and, once a caller has asked for the mouse, mouse reports, which
// move the machine's mouse; the seconds clock runs in real time.
class TerminalDriver : public machine::Driver {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a lone ESC may wait for the rest of an escape sequence.
  static constexpr Clock::duration kEscapeWait = std::chrono::milliseconds(25);
  // The power switch, a key the game never reads: CTRL+Q.
  static constexpr std::uint8_t kPowerSwitch = 0x11;
  // Exit status after the power switch: as after SIGTERM.
  static constexpr int kPowerOffStatus = 128 + 15;
  // Real time per iteration of the game's counting loops.
  static constexpr Clock::duration kLoopIteration = std::chrono::microseconds(2);

  // With a seed, the clock is set so that its low 8 bits are the seed at
  // start-up, which is when the game seeds its generator from them.
  TerminalDriver(machine::Machine& machine, Presenter& screen, std::optional<int> seed);

  void sync(machine::Machine& machine) override;
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& machine, std::int32_t iterations) override;

 private:
  void update_clock(machine::Machine& machine, Clock::time_point now) const;
  void take_key(machine::Machine& machine, const KeyEvent& event, Clock::time_point now);
  // Switches the terminal's mouse reports on once a caller wants them.
  void follow_mouse_wish(const machine::Machine& machine);
  void take_mouse(machine::Machine& machine, const MouseEvent& event) const;
  [[nodiscard]] Clock::time_point next_tick(Clock::time_point now) const;

  Presenter& screen_;
  KeyDecoder decoder_;
  HeldKeys held_;
  std::vector<KeyEvent> events_;
  std::vector<MouseEvent> mouse_events_;
  bool mouse_tracking_ = false;
  Clock::time_point escape_deadline_{};
  Clock::time_point start_;
  std::int64_t start_seconds_ = 0;
};

// Rings the presenter's bell, with the screen brought up to date, whenever
// the console stream carries a BEL. The presenter may go before the machine.
void ring_bells_on(machine::Machine& machine, std::weak_ptr<Presenter> presenter);

// The terminal opened for play: its screen, the driver, and the bell.
class TerminalFrontend {
 public:
  // Opens the terminal; throws TerminalError with a one-line message.
  TerminalFrontend(machine::Machine& machine, std::optional<int> seed, TerminalOptions options = {});
  machine::Driver& driver() { return driver_; }
  TerminalScreen& screen() { return *screen_; }
  // The game has ended: restores the terminal, leaving the final screen's
  // text in it.
  void finish() { screen_->close(machine_.screen); }

 private:
  machine::Machine& machine_;
  std::shared_ptr<TerminalScreen> screen_;
  TerminalDriver driver_;
};

}  // namespace zorka::terminal
