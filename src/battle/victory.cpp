// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

void Game::battle_victory(std::int16_t) {}

}  // namespace zorka
