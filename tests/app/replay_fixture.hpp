// Games recorded headless into temporary files, for the replay and export
// tests; the binary is run on them through support/run_binary.hpp.
#pragma once

#include <string>

#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "core/game.hpp"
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
  platform::Library lib(machine, driver);
  Game game(lib, text_set(language));
  app::RecordingWriter writer(path);
  RecordedGame result;
  {
    app::RecordingSession session(game, writer, seed);
    try {
      result.status = game.run();
      result.ended = true;
      session.game_ended();
    } catch (const machine::InputEnded& ended) {
      result.status = ended.status;
    }
  }
  result.screen = machine.screen.text();
  return result;
}

}  // namespace zorka::testing
