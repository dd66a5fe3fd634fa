#include "app/play_mode.hpp"

#include "core/game.hpp"
#include "frontend/terminal/terminal_driver.hpp"

namespace zorka::app {

int run_play(const Options& options) {
  if (!options.record_file.empty()) throw UsageError("--record is not available yet");
  if (!options.replay_file.empty()) throw UsageError("--replay is not available yet");
  machine::Machine machine;
  terminal::TerminalFrontend terminal(machine, options.seed);
  platform::Library lib(machine, terminal.driver());
  Game game(lib);
  try {
    const int status = game.run();
    terminal.finish();  // the farewell stays readable in the terminal
    return status;
  } catch (const machine::InputEnded& ended) {
    return ended.status;  // the terminal is restored as the frontend goes
  }
}

}  // namespace zorka::app
