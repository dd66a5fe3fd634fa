// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::trap_event() {}
void Game::find_item_event(int) {}
void Game::weapon_event() {}
void Game::armor_event() {}
void Game::warp_event() {}
void Game::exit_event() {}

}  // namespace zorka
