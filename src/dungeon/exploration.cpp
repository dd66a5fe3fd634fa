// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::exploration_command() {}

}  // namespace zorka
