// A game put together over its library and run to its end or to the end of its input.
#include "core/run_game.hpp"

namespace zorka {

int GameRun::run() {
  try {
    const int status = game.run();
    ended_ = true;
    return status;
  } catch (const machine::InputEnded& ended) {
    return ended.status;
  }
}

}  // namespace zorka
