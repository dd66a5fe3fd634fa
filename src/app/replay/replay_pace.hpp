// How fast a recording plays back: the game's own pauses as they last in
// play, and a plausible time for each key, all divided by the speed.
#pragma once

#include <chrono>

#include "frontend/headless/script_pace.hpp"
#include "frontend/live/loop_timing.hpp"

namespace zorka::app {

struct ReplayPace : headless::ScriptPace {
  // A key typed at a command, and a prompt read before SPACE or RETURN.
  static constexpr double kKeySeconds = 0.35;
  static constexpr double kPromptSeconds = 0.8;
  // The game's empty counting loops, per iteration: as long as in play.
  static constexpr double kLoopIterationSeconds = std::chrono::duration<double>(live::kLoopIteration).count();

  ReplayPace() {
    key_seconds = kKeySeconds;
    prompt_seconds = kPromptSeconds;
    loop_iteration_seconds = kLoopIterationSeconds;
  }
};

}  // namespace zorka::app
