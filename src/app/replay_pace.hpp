// How fast a recording plays back: the game's own pauses as they last in
// play, and a plausible time for each key, all divided by the speed.
#pragma once

#include <chrono>
#include <cstdint>

#include "frontend/terminal/terminal_driver.hpp"
#include "machine/machine.hpp"

namespace zorka::app {

struct ReplayPace {
  // A key typed at a command, and a prompt read before SPACE or RETURN.
  static constexpr double kKeySeconds = 0.35;
  static constexpr double kPromptSeconds = 0.8;
  // The game's empty counting loops, per iteration: as long as in play.
  static constexpr double kLoopIterationSeconds =
      std::chrono::duration<double>(terminal::TerminalDriver::kLoopIteration).count();

  double speed = 1.0;  // > 0; 2 plays twice as fast

  // The time that passes in a wait for `what`: a key, a prompt's key, or one
  // tick of the seconds clock.
  [[nodiscard]] double wait_seconds(machine::WaitFor what) const {
    switch (what) {
      case machine::WaitFor::key: return kKeySeconds / speed;
      case machine::WaitFor::key_matrix: return kPromptSeconds / speed;
      case machine::WaitFor::clock_tick: return 1.0 / speed;
    }
    return 0;
  }
  [[nodiscard]] double loop_seconds(std::int32_t iterations) const {
    return iterations > 0 ? iterations * kLoopIterationSeconds / speed : 0.0;
  }
};

}  // namespace zorka::app
