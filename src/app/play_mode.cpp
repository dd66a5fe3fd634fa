#include "app/play_mode.hpp"

#include <ctime>
#include <optional>

#include "app/file_io.hpp"
#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "app/replay_terminal.hpp"
#include "app/shown_text.hpp"
#include "app/standard_output.hpp"
#include "core/game.hpp"
#include "frontend/terminal/terminal_driver.hpp"

namespace zorka::app {

int run_play(const Options& options) {
  if (!options.replay_file.empty()) return run_terminal_replay(options);
  // A name that is taken is refused with a plain message before the
  // terminal is taken over; the file itself is made only once the terminal's
  // signal handlers are in place, so that no signal can leave it empty.
  if (!options.record_file.empty()) check_new_name(options.record_file);
  // Without --seed the clock picks the maze, as in the original: its low 8
  // bits at start-up.
  const int seed = options.seed ? *options.seed : static_cast<int>(std::time(nullptr) & 0xFF);

  machine::Machine machine;
  std::optional<RecordingWriter> writer;
  int status = 0;
  bool interrupted = false;
  {
    terminal::TerminalFrontend terminal(machine, seed);
    if (!options.record_file.empty()) writer.emplace(options.record_file);
    platform::Library lib(machine, terminal.driver());
    Game game(lib);
    std::optional<RecordingSession> session;
    if (writer) session.emplace(game, *writer, static_cast<std::uint8_t>(seed));
    try {
      status = game.run();
      if (session) session->game_ended();
      if (writer) writer->sync();
      terminal.finish();  // the farewell stays readable in the terminal
    } catch (const machine::InputEnded& ended) {
      status = ended.status;  // the terminal is restored as the frontend goes
      interrupted = true;
      if (writer) writer->interrupted();
      if (writer) writer->sync();
    }
  }
  // Below the farewell, on the normal screen: how to play this maze again.
  if (status != terminal::kHangUpStatus) {
    std::string line =
        "zorka: this was maze " + std::to_string(seed) + "; play it again with --seed " + std::to_string(seed);
    if (writer) {
      line += " (recorded to " + shown(writer->path()) +
              (interrupted ? "; the game was cut short, so the recording ends there)" : ")");
    }
    write_stdout(line + "\n");
  }
  if (writer && !writer->failure().empty()) throw FileError(writer->failure());
  return status;
}

}  // namespace zorka::app
