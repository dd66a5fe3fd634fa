// The checkpoint of a running game: its generator state, a checksum of
// everything else a replay must reproduce (the player, the monster, the
// dungeon and the screen), and one of the game without its screen.
#pragma once

#include "app/recording/recording.hpp"
#include "core/game.hpp"

namespace zorka::app {

Checkpoint game_checkpoint(const Game& game);

}  // namespace zorka::app
