// Shared set-up for the battle tests: a player and a monster put in place
// directly, and the texts a battle writes, built as the console receives them.
#pragma once

#include <string>

#include "game/game_harness.hpp"
#include "text/sjis.hpp"

namespace zorka::testing {

using zorka::operator""_sj;

// A player in the middle of a game, at `level`, with plain equipment.
inline void ready_player(GameHarness& h, int level) {
  PlayerState& p = h.game.player;
  p = {};
  p.level = static_cast<std::int16_t>(level);
  p.hp = p.hp_max = 100;
  p.intellect = p.stamina = p.fortune = 4;
  p.attack = 9;
  p.defend = 7;
  p.iq = 12;
  p.pos_x = p.pos_y = 3;
}

// The monster of `kind` as the encounter roll fills it.
inline void meet(GameHarness& h, int kind) {
  const MonsterRow& row = monster_table[static_cast<std::size_t>(kind - 1)];
  h.game.monster = {static_cast<std::int16_t>(kind), row.name, row.hp, row.hp_max, row.magic, row.power, row.agility};
}

// The bytes of a formatted print, as the library writes them.
template <class... Args>
std::string text(std::string_view format, const Args&... args) {
  GameHarness scratch;
  scratch.lib.print(format, args...);
  return scratch.take_stream();
}

inline std::string clear_from_18() { return at(0, 18) + kClearToEnd; }

}  // namespace zorka::testing
