// Many headless games in one process, as a bot, a speed-run search or a soak
// plays them: each game is its own Machine, ScriptDriver, Library and Game,
// nothing is shared, and the process never starts again.
//
//   zorka_many_games [GAMES]
//
// Plays the benchmarks' long game (a won game of 819 keys in maze 0) GAMES
// times (default 50) and prints games and keys per second; the profile in
// the README's Figures is of this program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "long_game.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"

int main(int argc, char** argv) try {
  const int games = argc > 1 ? std::atoi(argv[1]) : 50;
  const zorka::bench::LongGame& recorded = zorka::bench::long_game();
  int farewells = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < games; ++i) {
    zorka::machine::Machine machine;
    machine.clock.seconds = recorded.seed;  // the clock's low 8 bits pick the maze
    zorka::headless::ScriptDriver driver(recorded.keys);
    zorka::GameRun run(machine, driver);
    run.run();
    if (run.ended()) ++farewells;  // else the key script ran out while the game waited for a key
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d games (%d farewells) in %.3f s: %.0f games/s, %.0f keys/s\n", games, farewells, seconds,
              games / seconds, games * static_cast<double>(recorded.keys.size()) / seconds);
  return farewells == games ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "zorka_many_games: %s\n", error.what());
  return 1;
}
