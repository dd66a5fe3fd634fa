// Plays a recording back through a terminal-style presenter: the recorded
// keys go to the game one by one at a typing pace, the game's pauses last
// as long as in play, and the clock is the replay's own, so all of it runs
// faster with a higher speed. Keys the viewer presses are ignored, except
// q (or CTRL+C), which stops the replay.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/replay_pace.hpp"
#include "frontend/terminal/presenter.hpp"
#include "machine/machine.hpp"

namespace zorka::app {

// Exit status of a replay that the viewer stopped.
inline constexpr int kReplayStopped = 0;

class ReplayDriver : public machine::Driver {
 public:
  ReplayDriver(terminal::Presenter& presenter, std::string keys, const ReplayPace& pace);

  void sync(machine::Machine& machine) override;
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& machine, std::int32_t iterations) override;

  // Keys the viewer pressed: q (or CTRL+C) stops the replay (throws
  // machine::InputEnded); the others mean nothing.
  void viewer_keys(std::string_view keys);

  // Number of recorded keys handed to the game so far.
  [[nodiscard]] std::size_t fed() const { return next_; }
  // True when the viewer stopped the replay.
  [[nodiscard]] bool stopped() const { return stopped_; }

 private:
  // Shows the screen and lets `seconds` of replay time pass.
  void pass(machine::Machine& machine, double seconds);

  terminal::Presenter& presenter_;
  std::string keys_;
  ReplayPace pace_;
  std::size_t next_ = 0;
  bool stopped_ = false;
};

}  // namespace zorka::app
