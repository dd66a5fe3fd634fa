#include "app/play_mode.hpp"

#include <ctime>

#include "core/game.hpp"
#include "frontend/terminal/terminal_driver.hpp"

namespace zorka::app {

int run_play(const Options& options) {
  machine::Machine machine;
  auto driver = terminal::open_terminal(machine);
  (void)options;
  platform::Library lib(machine, *driver);
  Game game(lib);
  try {
    return game.run();
  } catch (const machine::InputEnded& ended) {
    return ended.status;
  }
}

}  // namespace zorka::app
