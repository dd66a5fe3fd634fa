// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::generate_dungeon() {}
void Game::place_random_cells(std::uint8_t, std::int16_t, std::int16_t) {}

}  // namespace zorka
