// The encounter roll after a step onto floor: which monster, if any, turns
// up. The square north of the exit always holds the strongest enemy.
#include <algorithm>

#include "core/game.hpp"

namespace zorka {

void Game::roll_encounter() {
  monster.kind = 0;
  if (player.pos_x == 28 && player.pos_y == 27) {
    monster.kind = MONSTER_BOSS;
  } else {
    const std::int16_t r = lib.roll(wrap16(2 * player.level + 70));
    if (r > 40) {
      monster.kind = lib.roll(std::min<std::int16_t>(player.level, 9));
    }
  }

  if (monster.kind >= 1 && monster.kind <= MONSTER_KINDS) {
    const MonsterRow& row = monster_table[static_cast<std::size_t>(monster.kind - 1)];
    monster.name = texts.nth(TextId::MONSTER_1, monster.kind - 1);
    monster.hp = row.hp;
    monster.hp_max = row.hp_max;
    monster.magic = row.magic;
    monster.power = row.power;
    monster.agility = row.agility;
  }

  // From level 16 on, ordinary monsters grow stronger. The draws are made
  // even when no monster came, and a roll of -1 (from an argument below 1)
  // is added like any other.
  if (player.level >= 16 && monster.kind != MONSTER_BOSS) {
    monster.hp = wrap16(monster.hp + lib.roll(99));
    monster.magic = wrap16(monster.magic + lib.roll(wrap16(20 - player.level)));
    monster.power = wrap16(monster.power + lib.roll(wrap16(22 - player.level)));
  }
}

}  // namespace zorka
