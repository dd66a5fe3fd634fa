// The end of a fight the player survived: after an escape only the monster
// goes; after a defeat come experience, perhaps a potion, perhaps a level.
#include "battle/battle_screen.hpp"
#include "core/game.hpp"

namespace zorka {
namespace {

constexpr std::int16_t kExpCap = 30000;
constexpr std::int16_t kTopLevel = 40;
constexpr std::int16_t kHpCap = 600;
constexpr std::int16_t kMostPotions = 10;

void level_up(Game& game) {
  platform::Library& lib = game.lib;
  PlayerState& p = game.player;
  for (int i = 0; i < 10; ++i) {
    lib.buzzer(1);
  }
  lib.locate(0, 20);
  lib.print(game.text(TextId::LEVEL_UP));

  p.exp = wrap16(p.exp - 3 * p.level);
  p.level = wrap16(p.level + 1);
  p.hp_max = wrap16(lib.roll(8) + 15 * p.level + 25);
  if (p.hp_max > kHpCap) {
    p.hp_max = kHpCap;
  }
  p.hp = p.hp_max;
  p.intellect = wrap16(p.intellect + lib.roll(5));
  p.stamina = wrap16(p.stamina + lib.roll(5));
  p.fortune = wrap16(p.fortune + lib.roll(5));
  p.attack = wrap16(game.weapon_attack.at(static_cast<std::size_t>(p.weapon)) + p.stamina);
  p.defend = wrap16(game.armor_defend.at(static_cast<std::size_t>(p.armor)) + p.stamina);
  p.iq = wrap16(2 * p.intellect + p.fortune);

  game.draw_status_panel();
  lib.wait_space();
}

}  // namespace

void Game::battle_victory(std::int16_t rounds) {
  clear_battle_area(lib);
  if (monster.magic == 0) {  // an escape, or a monster with no magic left
    monster.kind = 0;
    return;
  }

  lib.locate(0, 18);
  lib.print(text(TextId::MONSTER_DEFEATED), monster.name);
  std::int16_t gained = 50;
  if (monster.kind != MONSTER_BOSS) {
    gained = lib.roll(wrap16(rounds + 1));
    if (gained > 20) {
      gained = 20;
    }
  }
  player.exp = wrap16(player.exp + gained);
  if (player.exp > kExpCap) {
    player.exp = kExpCap;
  }
  lib.locate(0, 20);
  lib.print(text(TextId::EXP_GAINED), gained);

  // Drawn after every defeat; a first-level player with none always finds one.
  const std::int16_t find = lib.roll(7);
  if ((find == 2 && player.potion < kMostPotions) || (player.potion == 0 && player.level == 1)) {
    lib.locate(0, 21);
    lib.print(text(TextId::POTION_FOUND));
    player.potion = wrap16(player.potion + 1);
  }

  lib.wait_return();
  clear_battle_area(lib);
  monster.kind = 0;

  // One level at most per victory; what is left over counts next time.
  if (player.exp < wrap16(3 * player.level) || player.level >= kTopLevel) {
    return;
  }
  level_up(*this);
}

}  // namespace zorka
