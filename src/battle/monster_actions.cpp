// The monster's half of a round: an attack, a fire or an ice spell, or a
// heal, each as likely. The charm divides what the player takes by three.
#include "battle/battle_screen.hpp"
#include "core/game.hpp"

namespace zorka {
namespace {

constexpr std::int32_t kLongPause = 50000;

// The player's guard: defence divided by 1..7. A negative defence gives a
// guard of 0 or below, which adds to the damage.
std::int16_t roll_guard(Game& game) { return wrap16(game.player.defend / game.lib.roll(7)); }

std::int16_t apply_charm(const Game& game, std::int16_t damage) {
  return game.player.has_item[ITEM_CHARM] == 1 ? wrap16(damage / 3) : damage;
}

// Cap, charm, then at least 1.
std::int16_t limit_damage(const Game& game, std::int16_t damage, std::int16_t cap) {
  if (damage > cap) {
    damage = cap;
  }
  damage = apply_charm(game, damage);
  return damage < 1 ? std::int16_t{1} : damage;
}

void take_damage(Game& game, std::int16_t damage) {
  PlayerState& p = game.player;
  p.hp = wrap16(p.hp - damage);
  if (p.hp < 1) {
    p.hp = 0;
  }
}

void report_damage(Game& game, std::int16_t damage) {
  game.lib.locate(0, 22);
  game.lib.print(game.text(TextId::DAMAGE_TAKEN), game.monster.name, damage);
}

void report_spell_failed(Game& game) {
  game.lib.locate(0, 22);
  game.lib.print(game.text(TextId::MONSTER_SPELL_FAILED), game.monster.name);
}

// The spells' test: half again the monster's roll against the player's.
bool spell_works(Game& game) {
  const MonsterState& m = game.monster;
  std::int16_t t = game.lib.roll(wrap16(m.agility + m.magic));
  t = wrap16((3 * t) / 2);
  const std::int16_t u = game.lib.roll(game.player.iq);
  return t > u;
}

void monster_attack(Game& game) {
  platform::Library& lib = game.lib;
  const PlayerState& p = game.player;
  const MonsterState& m = game.monster;
  lib.locate(0, 20);
  lib.print(game.text(TextId::MONSTER_ATTACK), m.name);
  lib.pause_loop(kLongPause);

  const std::int16_t mine = lib.roll(wrap16(m.agility + m.power));
  const std::int16_t theirs = lib.roll(wrap16(p.fortune + p.stamina + p.level));
  if (mine <= theirs) {
    lib.locate(0, 22);
    lib.print(game.text(TextId::MONSTER_MISSED), m.name);
    return;
  }
  // The guard and the damage roll are drawn for every hit, critical or not.
  const std::int16_t guard = roll_guard(game);
  std::int16_t d = wrap16(lib.roll(3) * m.power - guard);
  d = limit_damage(game, d, wrap16(18 * m.kind));
  if (mine - theirs == 7) {
    // The critical hit: no cap and no minimum, and no bell for the monster's.
    d = apply_charm(game, wrap16(12 * m.kind + m.power));
    lib.locate(0, 21);
    lib.print(game.text(TextId::CRITICAL_HIT));
  }
  take_damage(game, d);
  lib.set_color(platform::MODE_PLAIN, 7);
  report_damage(game, d);
}

void monster_fire(Game& game) {
  platform::Library& lib = game.lib;
  const MonsterState& m = game.monster;
  lib.locate(0, 20);
  lib.print(game.text(TextId::MONSTER_FIRE), m.name);
  lib.pause_loop(kLongPause);
  if (!spell_works(game)) {
    report_spell_failed(game);
    return;
  }
  const std::int16_t guard = roll_guard(game);
  std::int16_t d = wrap16(lib.roll(wrap16(3 * m.magic)) - guard + 15);
  d = limit_damage(game, d, wrap16(7 * m.kind));
  take_damage(game, d);
  report_damage(game, d);
}

void monster_ice(Game& game) {
  platform::Library& lib = game.lib;
  const MonsterState& m = game.monster;
  lib.locate(0, 20);
  lib.print(game.text(TextId::MONSTER_ICE), m.name);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.pause_loop(kLongPause);
  if (!spell_works(game)) {
    report_spell_failed(game);
    return;
  }
  const std::int16_t guard = roll_guard(game);
  std::int16_t d = wrap16(lib.roll(wrap16(5 * m.magic)) - guard);
  d = limit_damage(game, d, wrap16(9 * m.kind));
  take_damage(game, d);
  report_damage(game, d);
}

void monster_heal(Game& game) {
  MonsterState& m = game.monster;
  // The ceiling also brings down hit points that strengthening raised above it.
  m.hp = wrap16(m.hp + game.lib.roll(wrap16(7 * m.kind)));
  if (m.hp > m.hp_max) {
    m.hp = m.hp_max;
  }
  game.lib.locate(0, 20);
  game.lib.print(game.text(TextId::MONSTER_HEALED), m.name);
}

}  // namespace

void Game::monster_action() {
  // Killed or escaped from earlier in this round: nothing at all.
  if (monster.hp == 0) {
    return;
  }

  switch (lib.roll(4)) {
    case 1: monster_attack(*this); break;
    case 2: monster_fire(*this); break;
    case 3: monster_ice(*this); break;
    default: monster_heal(*this); break;
  }
  lib.wait_space();
  clear_battle_area(lib);
}

}  // namespace zorka
