// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::monster_action() {}

}  // namespace zorka
