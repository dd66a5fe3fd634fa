// The one way a game is put together and run: the library between a machine
// and its driver, the game over the library, run from start-up to its end or
// until the driver's input ends. Every game starts here: the app's one run
// path (app/run/game_plan.hpp), which every mode goes through, and the
// tests, benchmarks and fuzz targets.
#pragma once

#include "core/game.hpp"
#include "core/texts.hpp"
#include "platform/library.hpp"

namespace zorka {

class GameRun {
 public:
  // The machine and the driver must outlive the run.
  GameRun(machine::Machine& machine, machine::Driver& driver, const TextSet& texts = japanese_texts)
      : lib(machine, driver), game(lib, texts) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Runs the game; its exit status: 0 after the farewell, else the status
  // the driver ended the input with (machine/exit_status.hpp).
  int run();
  // True when the game ran to its end (the farewell), not cut off.
  [[nodiscard]] bool ended() const { return ended_; }

  platform::Library lib;
  Game game;

 private:
  bool ended_ = false;
};

// A whole run when nothing is needed but its exit status.
inline int run_game(machine::Machine& machine, machine::Driver& driver, const TextSet& texts = japanese_texts) {
  GameRun run(machine, driver, texts);
  return run.run();
}

}  // namespace zorka
