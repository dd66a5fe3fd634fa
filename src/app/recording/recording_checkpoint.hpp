// The checkpoint of a running game: its generator state, a checksum of
// everything else a replay must reproduce (the player, the monster, the
// dungeon and the screen), and one of the game without its screen.
//
// How the two checksums are computed depends on the recording's version:
// version 1 runs 32-bit FNV-1a over every byte, one at a time; version 2
// hashes the same things a 64-bit word at a time on four independent lanes
// (the screen's cells as the screen stores them), which costs a small part
// of a key's play.
#pragma once

#include "app/recording/recording.hpp"
#include "core/game.hpp"

namespace zorka::app {

Checkpoint game_checkpoint(const Game& game, int version = kRecordingVersion);

}  // namespace zorka::app
