// The game state's invariants, checked by the soak run after every key the
// game takes and at the end of each game.
#pragma once

#include <cstdint>
#include <string>

#include "core/arithmetic.hpp"
#include "core/game.hpp"

namespace zorka::checks {

class StateChecker {
 public:
  // A description of the first broken invariant, or "" when all hold.
  // `at_farewell`: the game has just ended through the farewell.
  std::string fault(const Game& game, bool at_farewell = false) {
    std::string f = dungeon_fault(game);
    if (f.empty()) f = monster_fault(game);
    if (f.empty()) f = player_fault(game);
    if (f.empty() && at_farewell && game.player.hp != 0 && game.player.level != 100) {
      f = "farewell with hp " + std::to_string(game.player.hp) + " at level " + std::to_string(game.player.level);
    }
    return f;
  }

 private:
  static std::string out_of(const char* name, int value) { return std::string(name) + " = " + std::to_string(value); }

  std::string player_fault(const Game& game) {
    const PlayerState& p = game.player;
    // Everything is 0 until the character is made; from then on the level is 1 or more.
    if (p.level == 0 && !player_ready_) return "";
    player_ready_ = true;
    if (!((p.level >= 1 && p.level <= 40) || p.level == 100)) return out_of("level", p.level);
    if (p.hp_max < 40 || p.hp_max > 600) return out_of("hp_max", p.hp_max);
    if (p.hp < 0 || p.hp > p.hp_max) return out_of("hp", p.hp) + " with hp_max " + std::to_string(p.hp_max);
    if (p.pos_x < 1 || p.pos_x > 28 || p.pos_y < 1 || p.pos_y > 28) {
      return "position (" + std::to_string(p.pos_x) + "," + std::to_string(p.pos_y) + ")";
    }
    if (p.weapon < 0 || p.weapon >= WEAPON_COUNT) return out_of("weapon", p.weapon);
    if (p.armor < 0 || p.armor >= ARMOR_COUNT) return out_of("armor", p.armor);
    if (p.potion < 0 || p.potion > 10) return out_of("potion", p.potion);
    if (p.exp < 0 || p.exp > 30000) return out_of("exp", p.exp);
    if (p.moved != 0 && p.moved != 1) return out_of("moved", p.moved);
    for (const std::int16_t flag : p.has_item) {
      if (flag != 0 && flag != 1) return out_of("has_item flag", flag);
    }
    if (p.intellect < 0 || p.stamina < 0 || p.fortune < 0) return "a negative ability";
    const auto weapon = static_cast<std::size_t>(p.weapon);
    const auto armor = static_cast<std::size_t>(p.armor);
    if (p.attack != wrap16(game.weapon_attack[weapon] + p.stamina)) return out_of("attack off its rule", p.attack);
    if (p.defend != wrap16(game.armor_defend[armor] + p.stamina)) return out_of("defend off its rule", p.defend);
    if (p.iq != wrap16(2 * p.intellect + p.fortune)) return out_of("iq off its rule", p.iq);
    if (game.dungeon[static_cast<std::size_t>(p.pos_x)][static_cast<std::size_t>(p.pos_y)] == CELL_WALL) {
      return "the player stands in a wall";
    }
    return "";
  }

  static std::string monster_fault(const Game& game) {
    if (game.monster.kind < 0 || game.monster.kind > MONSTER_KINDS) return out_of("monster.kind", game.monster.kind);
    if (game.monster.kind != 0 && game.monster.name.empty()) return "a monster without a name";
    return "";
  }

  // The maze is generated before the first key is read; afterwards a cell
  // changes only when an item on it is taken and it becomes floor.
  std::string dungeon_fault(const Game& game) {
    if (!have_maze_) {
      maze_ = game.dungeon;
      have_maze_ = true;
      for (int i = 0; i < MAP_SIZE; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0}, {i, MAP_SIZE - 1}, {0, i}, {MAP_SIZE - 1, i}}) {
          if (maze_[x][y] != CELL_WALL)
            return "the ring is open at (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
      }
      if (maze_[27][28] != CELL_WALL || maze_[28][28] != CELL_EXIT || maze_[28][27] != CELL_FLOOR) {
        return "the squares by the exit are wrong";
      }
    }
    for (int x = 0; x < MAP_SIZE; ++x) {
      for (int y = 0; y < MAP_SIZE; ++y) {
        const std::uint8_t was = maze_[x][y];
        const std::uint8_t now = game.dungeon[x][y];
        if (now == was) continue;
        const bool item_taken = now == CELL_FLOOR && was >= CELL_SCOUTER && was <= CELL_ARMOR;
        if (!item_taken) {
          return "cell (" + std::to_string(x) + "," + std::to_string(y) + ") went from " + std::to_string(was) +
                 " to " + std::to_string(now);
        }
      }
    }
    return "";
  }

  bool player_ready_ = false;
  bool have_maze_ = false;
  Dungeon maze_{};
};

}  // namespace zorka::checks
