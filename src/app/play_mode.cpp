#include "app/play_mode.hpp"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/frontends.hpp"
#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "app/replay_live.hpp"
#include "core/game.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"

namespace zorka::app {

int run_play(const Options& options) {
  if (!options.replay_file.empty()) return run_live_replay(options);
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  // The recording file is made before the frontend takes over, so that a
  // file that exists is refused with a plain message.
  std::optional<RecordingWriter> writer;
  if (!options.record_file.empty()) writer.emplace(options.record_file);
  // Without --seed the clock picks the maze, as in the original: its low 8
  // bits at start-up.
  const live::StartTime start = live::host_start_time();
  const int seed = options.seed ? *options.seed : static_cast<int>(start.seconds & 0xFF);

  machine::Machine machine;
  int status = 0;
  {
    std::unique_ptr<live::Frontend> frontend;
    try {
      frontend = frontend_entry.open(options);
    } catch (...) {
      if (writer) std::remove(writer->path().c_str());  // nothing was played: leave no file behind
      throw;
    }
    live::LiveDriver driver(machine, frontend->device(), seed, start);
    platform::Library lib(machine, driver);
    Game game(lib);
    std::optional<RecordingSession> session;
    if (writer) session.emplace(game, *writer, static_cast<std::uint8_t>(seed));
    try {
      status = game.run();
      if (session) session->game_ended();
      frontend->finish(machine.screen);  // the farewell stays readable
    } catch (const machine::InputEnded& ended) {
      status = ended.status;  // everything is given back as the frontend goes
    }
  }
  // Below the farewell, on the normal screen: how to play this maze again.
  if (status != live::kHangUpStatus) {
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
