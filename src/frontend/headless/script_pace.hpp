// How much time each step of a key script takes: a key typed at a read, a
// prompt read before its key, an iteration of the game's counting loops.
// The game's own pauses take their seconds. A headless run takes no time
// but the pauses; a replay takes times like a player's, all divided by the
// speed on the device it is watched on.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"

namespace zorka::headless {

struct ScriptPace {
  double key_seconds = 0;
  double prompt_seconds = 0;
  double loop_iteration_seconds = 0;
  double speed = 1.0;  // > 0; 2 plays twice as fast

  // The game's time that a wait for `what` takes: a key, a prompt's key, or
  // one tick of the seconds clock.
  [[nodiscard]] double game_seconds(machine::WaitFor what) const {
    switch (what) {
      case machine::WaitFor::key: return key_seconds;
      case machine::WaitFor::key_matrix: return prompt_seconds;
      case machine::WaitFor::clock_tick: return 1.0;
    }
    return 0;
  }
  [[nodiscard]] double game_loop_seconds(std::int32_t iterations) const {
    return iterations > 0 ? iterations * loop_iteration_seconds : 0.0;
  }
  // The same on the device, at the speed.
  [[nodiscard]] double wait_seconds(machine::WaitFor what) const { return game_seconds(what) / speed; }
  [[nodiscard]] double loop_seconds(std::int32_t iterations) const { return game_loop_seconds(iterations) / speed; }
};

}  // namespace zorka::headless
