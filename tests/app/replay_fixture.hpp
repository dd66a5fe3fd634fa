// Games recorded headless into temporary files, for the replay and export
// tests; the binary is run on them through support/run_binary.hpp.
#pragma once

#include <string>

#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_writer.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "support/files.hpp"
#include "support/run_binary.hpp"

namespace zorka::testing {

struct RecordedGame {
  std::string screen;  // the final screen as text
  int status = 0;      // the run's exit status
  bool ended = false;  // the game reached its end
};

// Plays seed and keys headless while recording to `path`.
inline RecordedGame record_game(std::uint8_t seed, const std::string& keys, const std::string& path,
                                Language language = Language::ja) {
  machine::Machine machine;
  machine.clock.seconds = seed;
  headless::ScriptDriver driver(keys);
  GameRun run(machine, driver, text_set(language));
  app::RecordingWriter writer(path);
  RecordedGame result;
  {
    app::RecordingSession session(run.game, writer, seed);
    result.status = run.run();
    result.ended = run.ended();
    if (result.ended) session.game_ended();
  }
  result.screen = machine.screen.text();
  return result;
}

}  // namespace zorka::testing
