// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::victory_ending() { farewell(); }
void Game::death_ending() { farewell(); }
void Game::farewell() { lib.end_program(0); }

}  // namespace zorka
