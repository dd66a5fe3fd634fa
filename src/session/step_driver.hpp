// The driver a session runs the game on: no input of its own. At a wait for
// a key it hands control back to the session (which gives the next key when
// it is stepped); time passes only where the game pauses on the seconds
// clock, one virtual second per tick, as in a headless run, so a session
// and `zorka --headless` with the same keys show the same screens.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::session {

class StepDriver final : public machine::Driver {
 public:
  // Called at every wait for a key; returns false when the game is to stop
  // there instead of taking `key`.
  std::function<bool(machine::WaitFor)> on_wait;
  std::uint8_t key = 0;  // the key the next wait takes

  void sync(machine::Machine& /*machine*/) override {}
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& /*machine*/, std::int32_t /*iterations*/) override {}

 private:
  live::Clock::duration time_{};
};

}  // namespace zorka::session
