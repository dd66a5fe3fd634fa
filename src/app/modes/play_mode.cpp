#include "app/modes/play_mode.hpp"

#include <ctime>
#include <memory>
#include <optional>

#include "app/files/file_io.hpp"
#include "app/files/standard_output.hpp"
#include "app/frontends.hpp"
#include "app/modes/replay_mode.hpp"
#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_writer.hpp"
#include "core/run_game.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"

namespace zorka::app {

int run_play_mode(const Options& options) {
  if (!options.replay_file.empty()) return run_replay_mode(options);
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  // A name that is taken is refused with a plain message before the
  // frontend takes over; the file itself is made only once the frontend's
  // signal handlers are in place, so that no signal can leave it empty.
  if (!options.record_file.empty()) check_new_name(options.record_file);
  // Without --seed the clock picks the maze, as in the original: its low 8
  // bits at start-up.
  const live::StartTime start = live::host_start_time();
  const int seed = options.seed ? *options.seed : static_cast<int>(start.seconds & 0xFF);

  machine::Machine machine;
  std::optional<RecordingWriter> writer;
  int status = 0;
  bool interrupted = false;
  {
    const std::unique_ptr<live::Frontend> frontend = frontend_entry.open(options);
    if (!options.record_file.empty()) writer.emplace(options.record_file);
    live::LiveDriver driver(machine, frontend->device(), seed, start);
    GameRun run(machine, driver, play_texts(options));
    std::optional<RecordingSession> session;
    if (writer) session.emplace(run.game, *writer, static_cast<std::uint8_t>(seed));
    status = run.run();
    interrupted = !run.ended();
    if (session && !interrupted) session->game_ended();
    if (writer && interrupted) writer->interrupted();
    if (writer) writer->sync();
    // The farewell stays readable; after an interruption everything is
    // given back as the frontend goes.
    if (!interrupted) frontend->finish(machine.screen);
  }
  // Below the farewell, on the normal screen: how to play this maze again.
  if (status != kExitHangUp) {
    std::string line =
        "zorka: this was maze " + std::to_string(seed) + "; play it again with --seed " + std::to_string(seed);
    if (writer) line += writer->farewell_note(interrupted);
    write_stdout(line + "\n");
  }
  if (writer && !writer->failure().empty()) throw FileError(writer->failure());
  return status;
}

}  // namespace zorka::app
