// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::run_battle() {}
void Game::player_action(int) {}

}  // namespace zorka
