// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::draw_status_panel() {}
void Game::draw_notice_panel() {}

}  // namespace zorka
