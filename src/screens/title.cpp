// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::title_and_creation() {}
void Game::enter_abilities() {}
std::int16_t Game::read_ability_digit(int) { return 0; }
void Game::show_prologue() {}

}  // namespace zorka
