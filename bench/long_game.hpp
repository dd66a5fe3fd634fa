// The long game the benchmarks play: the first maze in which the soak run's
// guided player wins, as a fixed key script, and the console stream it writes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/soak_bot.hpp"

namespace zorka::bench {

struct LongGame {
  int seed = 0;
  std::string keys;    // the key script
  std::string stream;  // every byte the game wrote to the console
  int status = 0;      // 0: the game ended with its farewell
};

// Plays maze `seed` with `keys`; the stream is kept when asked for. A blind
// game writes nothing to the console: the game logic alone.
inline int play(int seed, const std::string& keys, std::string* stream = nullptr, bool blind = false) {
  machine::Machine machine;
  machine.clock.seconds = seed;
  machine.blind = blind;
  if (stream != nullptr) machine.add_listener([stream](std::string_view bytes) { stream->append(bytes); });
  headless::ScriptDriver driver(keys);
  return run_game(machine, driver);
}

inline const LongGame& long_game() {
  static const LongGame game = [] {
    for (int seed = 0; seed < 256; ++seed) {
      machine::Machine machine;
      machine.clock.seconds = seed;
      soak::GuidedDriver driver("");
      GameRun run(machine, driver);
      soak::Bot bot(run.game, machine.screen, static_cast<std::uint64_t>(seed) * 4 + 3);
      driver.attach(&bot, 8000);
      const int status = run.run();
      if (status == kExitSuccess && run.game.player.level == 100) {
        LongGame found;
        found.seed = seed;
        found.keys = driver.produced();
        found.status = play(seed, found.keys, &found.stream);
        return found;
      }
    }
    throw std::runtime_error("the guided player won no game");
  }();
  return game;
}

}  // namespace zorka::bench
