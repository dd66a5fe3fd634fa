// The player's six battle commands: attack, two spells, a potion, escape and
// pass. Each is labelled on the prompt line and ends with the return prompt.
#include <array>
#include <string_view>

#include "battle/battle_screen.hpp"
#include "core/game.hpp"

namespace zorka {
namespace {

constexpr std::int32_t kLongPause = 50000;
constexpr std::int32_t kShortPause = 23000;

// The strongest enemy takes a third of the damage unless the player wears an
// armour whose index leaves 2 when divided by 3.
std::int16_t apply_boss_rule(const Game& game, std::int16_t damage) {
  if (game.monster.kind == MONSTER_BOSS && game.player.armor % 3 != 2) {
    return wrap16(damage / 3);
  }
  return damage;
}

std::int16_t apply_doping(const Game& game, std::int16_t damage) {
  return game.player.has_item[ITEM_DOPING] == 1 ? wrap16(2 * damage) : damage;
}

void deal_damage(Game& game, std::int16_t damage) {
  MonsterState& m = game.monster;
  m.hp = wrap16(m.hp - damage);
  if (m.hp < 1) {
    m.hp = 0;
  }
  game.lib.locate(0, 22);
  game.lib.print(game.text(TextId::DAMAGE_DEALT), m.name, damage);
}

void attack(Game& game) {
  platform::Library& lib = game.lib;
  const PlayerState& p = game.player;
  const MonsterState& m = game.monster;
  lib.locate(0, 21);
  lib.print(game.text(TextId::ATTACK_ANNOUNCE));
  lib.pause_loop(kLongPause);

  const std::int16_t a = lib.roll(wrap16(p.fortune + p.level + 1));
  const std::int16_t b = lib.roll(m.agility);
  if (a <= b) {
    lib.locate(0, 22);
    lib.print(game.text(TextId::ATTACK_MISSED));
    return;
  }

  std::int16_t d = 0;
  if (lib.roll(21) == 7) {
    // The critical hit: neither the cap nor the boss rule applies.
    d = wrap16(2 * p.attack + p.level);
    lib.buzzer(1);
    lib.locate(14, 21);
    lib.print(game.text(TextId::CRITICAL_HIT));
  } else {
    d = wrap16(p.attack - lib.roll(wrap16(m.agility + m.power)) + p.level);
    const std::int16_t cap = wrap16(20 * p.level);
    if (d > cap) {
      d = cap;
    }
    d = apply_boss_rule(game, d);
  }
  if (d < 1) {
    d = 1;
  }
  deal_damage(game, apply_doping(game, d));
}

// The two spells share their test; they differ in the damage roll and cap.
void cast_spell(Game& game, std::string_view announcement, std::int16_t roll_of, std::int16_t added, std::int16_t cap) {
  platform::Library& lib = game.lib;
  const PlayerState& p = game.player;
  const MonsterState& m = game.monster;
  lib.locate(0, 21);
  lib.print(announcement);
  lib.pause_loop(kLongPause);

  const std::int16_t a = lib.roll(wrap16(p.fortune + p.intellect + p.level));
  const std::int16_t b = lib.roll(wrap16(m.agility + m.magic));
  if (a <= b) {
    lib.locate(0, 22);
    lib.print(game.text(TextId::SPELL_FAILED));
    return;
  }
  // No minimum: a weakened spell against the boss may deal 0.
  std::int16_t d = wrap16(lib.roll(roll_of) + added);
  if (d > cap) {
    d = cap;
  }
  d = apply_boss_rule(game, d);
  deal_damage(game, apply_doping(game, d));
}

void drink_potion(Game& game) {
  platform::Library& lib = game.lib;
  PlayerState& p = game.player;
  lib.pause_loop(kShortPause);
  lib.locate(0, 22);
  if (p.potion == 0) {
    lib.print(game.text(TextId::BATTLE_NO_POTION));
    return;
  }
  p.potion = wrap16(p.potion - 1);
  p.hp = p.hp_max;
  lib.print(game.text(TextId::BATTLE_HP_RESTORED));
  game.draw_status_panel();
}

void escape(Game& game) {
  platform::Library& lib = game.lib;
  MonsterState& m = game.monster;
  lib.pause_loop(kShortPause);
  // Both numbers are drawn in every case, against the boss too.
  const std::int16_t a = lib.roll(game.player.iq);
  const std::int16_t b = lib.roll(wrap16(m.agility + m.magic));
  lib.locate(0, 22);
  if (a > b && m.kind != MONSTER_BOSS) {
    lib.print(game.text(TextId::ESCAPE_DONE));
    // Zero hp ends the fight; zero magic tells the victory that it was an escape.
    m.hp = 0;
    m.magic = 0;
  } else {
    lib.print(game.text(TextId::ESCAPE_FAILED));
  }
}

void pass(Game& game) {
  game.lib.locate(0, 22);
  game.lib.print(game.text(TextId::PASS_TAUNT));
}

}  // namespace

void Game::player_action(int command) {
  if (player.hp == 0) {
    return;
  }
  if (command < 1 || command > 6) {
    return;  // only the keys 1 to 6 reach here
  }

  lib.locate(9, 20);
  lib.print(texts.nth(TextId::LABEL_ATTACK, command - 1));  // the six labels run in key order
  switch (command) {
    case 1: attack(*this); break;
    case 2: cast_spell(*this, text(TextId::FIRE_ANNOUNCE), wrap16(2 * player.iq), 10, wrap16(10 * player.level)); break;
    case 3: cast_spell(*this, text(TextId::ICE_ANNOUNCE), wrap16(3 * player.iq), 0, wrap16(12 * player.level)); break;
    case 4: drink_potion(*this); break;
    case 5: escape(*this); break;
    default: pass(*this); break;
  }
  lib.wait_return();
  clear_battle_area(lib);
}

}  // namespace zorka
