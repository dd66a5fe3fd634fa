#include "app/play_mode.hpp"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "app/replay_terminal.hpp"
#include "core/game.hpp"
#include "frontend/terminal/terminal_driver.hpp"

namespace zorka::app {

int run_play(const Options& options) {
  if (!options.replay_file.empty()) return run_terminal_replay(options);
  // The recording file is made before the terminal is taken over, so that a
  // file that exists is refused with a plain message.
  std::optional<RecordingWriter> writer;
  if (!options.record_file.empty()) writer.emplace(options.record_file);
  // Without --seed the clock picks the maze, as in the original: its low 8
  // bits at start-up.
  const int seed = options.seed ? *options.seed : static_cast<int>(std::time(nullptr) & 0xFF);

  machine::Machine machine;
  int status = 0;
  {
    std::optional<terminal::TerminalFrontend> opened;
    try {
      opened.emplace(machine, seed);
    } catch (const terminal::TerminalError&) {
      if (writer) std::remove(writer->path().c_str());  // nothing was played: leave no file behind
      throw;
    }
    terminal::TerminalFrontend& terminal = *opened;
    platform::Library lib(machine, terminal.driver());
    Game game(lib, play_texts(options));
    std::optional<RecordingSession> session;
    if (writer) session.emplace(game, *writer, static_cast<std::uint8_t>(seed));
    try {
      status = game.run();
      if (session) session->game_ended();
      terminal.finish();  // the farewell stays readable in the terminal
    } catch (const machine::InputEnded& ended) {
      status = ended.status;  // the terminal is restored as the frontend goes
    }
  }
  // Below the farewell, on the normal screen: how to play this maze again.
  if (status != terminal::kHangUpStatus) {
    std::cout << "zorka: this was maze " << seed << "; play it again with --seed " << seed;
    if (writer) std::cout << " (recorded to " << writer->path() << ")";
    std::cout << '\n' << std::flush;
  }
  if (writer && !writer->failure().empty()) {
    std::cerr << "zorka: " << writer->failure() << '\n';
    return 2;
  }
  return status;
}

}  // namespace zorka::app
