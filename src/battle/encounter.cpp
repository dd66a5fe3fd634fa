// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::roll_encounter() {}

}  // namespace zorka
