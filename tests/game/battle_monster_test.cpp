/*
 * Checks what one call of monster_action writes, changes and draws. The tables of cases go through
 * run_case, which sets up a player and a monster, looks for a seed whose draws lead to the wanted
 * outcome, then compares the whole stream, both hit points and the number of draws. The first
 * draw, roll(4), picks the action: 1 attack, 2 fire, 3 ice, 4 healing. A case's condition has to
 * draw in the game's order and with its arguments, or the seed found leads to another outcome.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/battle_fixture.hpp"

using namespace zorka::testing;
using zorka::operator""_sj;

namespace {

std::string taken(std::string_view name, int damage) {
  return at(0, 22) + text("あなたは%sから%dのダメージを受けた。"_sj, name, damage);
}
std::string attack_line(std::string_view name) { return at(0, 20) + text("%sの攻撃："_sj, name); }
std::string fire_line(std::string_view name) { return at(0, 20) + text("%sは炎の呪文を使った："_sj, name); }
// The return to plain white belongs to the ice line whether the spell works or not; the fire line
// has none, and an attack gets it only on a hit.
std::string ice_line(std::string_view name) {
  return at(0, 20) + text("%sは氷の呪文を使った："_sj, name) + kPlainWhite;
}
std::string spell_failed(std::string_view name) { return at(0, 22) + text("%sの呪文は通じなかった。"_sj, name); }
const std::string kCritical = at(0, 21) + text("ジャストミィートっ！！！"_sj);

// The player of every case: level 1, fortune 4, stamina 4 (so the attack is
// dodged against roll(9)), defend 7, iq 12, 100 of 100 hp.
struct Case {
  const char* what;
  int kind;
  // Runs after ready_player and meet, so it may override what either of them set.
  std::function<void(GameHarness&)> setup;
  std::function<bool(GeneratorOracle&)> draws_wanted;
  std::function<std::string(std::string_view name)> body;
  int player_hp_after;
  int monster_hp_after;
  // Counts the first roll(4) too; a roll with an argument below 1 draws nothing and is not
  // counted.
  int draws_made;
};

void run_case(const Case& c) {
  SCOPED_TRACE(c.what);
  GameHarness h;
  ready_player(h, 1);
  meet(h, c.kind);
  c.setup(h);
  const std::uint32_t seed = find_seed(c.draws_wanted);
  h.seed(seed);
  h.keys(" ");
  h.game.monster_action();
  EXPECT_EQ(h.take_stream(), c.body(h.game.monster.name) + space_prompt() + clear_from_18());
  EXPECT_EQ(h.game.player.hp, c.player_hp_after);
  EXPECT_EQ(h.game.monster.hp, c.monster_hp_after);
  EXPECT_EQ(h.lib.random_state(), state_after(seed, c.draws_made));
}

const auto plain = [](GameHarness&) {};
const auto with_charm = [](GameHarness& h) { h.game.player.has_item[zorka::ITEM_CHARM] = 1; };

}  // namespace

// The attack hits when roll(agility + power) is above roll(9); a margin of exactly 7 is a critical
// hit and is kept out here. Damage is roll(3) x power - defend / roll(7), with roll(7) drawn
// first, and is held to 18 x kind. The charm divides before the minimum of 1 is applied. In the
// conditions m stays 0 when the action is not an attack, and 0 never beats p.
TEST(MonsterAttack, HitsMissesCapCharmAndMinimum) {
  const Case cases[] = {
      {"miss: roll(3 + 3) not above roll(9)", 1, plain,
       [](GeneratorOracle& d) { return d.roll(4) == 1 && d.roll(6) <= d.roll(9); },
       [](std::string_view n) { return attack_line(n) + at(0, 22) + text("%sの攻撃ははずれた。"_sj, n); }, 100, 12, 3},
      {"hit: 3 x 8 - 7 / roll(7) = 24 - 3", 4, plain,
       [](GeneratorOracle& d) {
         const int m = d.roll(4) == 1 ? d.roll(25) : 0;
         const int p = d.roll(9);
         return m > p && m - p != 7 && d.roll(7) == 2 && d.roll(3) == 3;
       },
       [](std::string_view n) { return attack_line(n) + kPlainWhite + taken(n, 21); }, 79, 80, 5},
      {"the charm divides by 3: 21 / 3", 4, with_charm,
       [](GeneratorOracle& d) {
         const int m = d.roll(4) == 1 ? d.roll(25) : 0;
         const int p = d.roll(9);
         return m > p && m - p != 7 && d.roll(7) == 2 && d.roll(3) == 3;
       },
       [](std::string_view n) { return attack_line(n) + kPlainWhite + taken(n, 7); }, 93, 80, 5},
      {"capped at 18 x kind: 128 - 7 > 54", 3, plain,
       [](GeneratorOracle& d) {
         const int m = d.roll(4) == 1 ? d.roll(128) : 0;
         const int p = d.roll(9);
         return m > p && m - p != 7 && d.roll(7) == 1 && d.roll(3) == 1;
       },
       [](std::string_view n) { return attack_line(n) + kPlainWhite + taken(n, 54); }, 46, 10, 5},
      {"at least 1 with the charm: (3 - 7) / 3 = -1", 1, with_charm,
       [](GeneratorOracle& d) {
         // With a reach of 6 the margin is at most 5, so the critical hit needs no exclusion.
         const int m = d.roll(4) == 1 ? d.roll(6) : 0;
         return m > d.roll(9) && d.roll(7) == 1 && d.roll(3) == 1;
       },
       [](std::string_view n) { return attack_line(n) + kPlainWhite + taken(n, 1); }, 99, 12, 5},
      {"a negative defence adds: 47 - (-60 / 4)", 9, [](GameHarness& h) { h.game.player.defend = -60; },
       [](GeneratorOracle& d) {
         const int m = d.roll(4) == 1 ? d.roll(92) : 0;
         const int p = d.roll(9);
         return m > p && m - p != 7 && d.roll(7) == 4 && d.roll(3) == 1;
       },
       [](std::string_view n) { return attack_line(n) + kPlainWhite + taken(n, 62); }, 38, 300, 5},
  };
  for (const Case& c : cases) run_case(c);
}

// A critical hit deals 12 x kind + power and leaves the defence out, but the charm still divides
// it. Five draws are expected, as for a normal hit: two more numbers are taken after the hit test
// although this damage does not use them.
TEST(MonsterAttack, CriticalOnAMarginOfSevenHasNoBellCapOrMinimum) {
  const auto margin_seven = [](int reach) {
    return [reach](GeneratorOracle& d) {
      const int m = d.roll(4) == 1 ? d.roll(reach) : 0;
      return m - d.roll(9) == 7;
    };
  };
  const auto critical = [](int damage) {
    return [damage](std::string_view n) { return attack_line(n) + kCritical + kPlainWhite + taken(n, damage); };
  };
  const auto hp = [](int value) {
    // With 100 hp the 164 points of the kind 3 case would stop at 0, and the hit points left would
    // not show the full amount.
    return [value](GameHarness& h) { h.game.player.hp = h.game.player.hp_max = static_cast<std::int16_t>(value); };
  };
  const Case cases[] = {
      {"boss: 12 x 10 + 80, hp stops at 0", 10, plain, margin_seven(135), critical(200), 0, 4096, 5},
      {"boss with the charm: 200 / 3", 10, with_charm, margin_seven(135), critical(66), 34, 4096, 5},
      {"kind 3: 12 x 3 + 128, far above its cap of 54", 3, hp(300), margin_seven(128), critical(164), 136, 10, 5},
  };
  for (const Case& c : cases) run_case(c);
}

// A spell works when 3 x roll(40) / 2, rounded down, is above roll(12), the player's iq. Fire then
// deals roll(90) - defend / roll(7) + 15, ice roll(150) - defend / roll(7). The cap comes before
// the charm: ice of 150 - 1 = 149 is held to 45, then 45 / 3 = 15.
TEST(MonsterSpells, FireAndIceWithTheirScaledTest) {
  const Case cases[] = {
      {"fire: 3 x roll(40) = 5 gives 7, not above roll(12) = 7", 5, plain,
       [](GeneratorOracle& d) { return d.roll(4) == 2 && d.roll(40) == 5 && d.roll(12) == 7; },
       [](std::string_view n) { return fire_line(n) + spell_failed(n); }, 100, 50, 3},
      {"fire: (3 x 3) / 2 = 4 above roll(12) = 3; roll(90) - 7 / 7 + 15 = 24", 5, plain,
       [](GeneratorOracle& d) {
         return d.roll(4) == 2 && d.roll(40) == 3 && d.roll(12) == 3 && d.roll(7) == 7 && d.roll(90) == 10;
       },
       [](std::string_view n) { return fire_line(n) + taken(n, 24); }, 76, 50, 5},
      {"fire capped at 7 x kind", 5, plain,
       [](GeneratorOracle& d) {
         return d.roll(4) == 2 && d.roll(40) * 3 / 2 > d.roll(12) && d.roll(7) == 7 && d.roll(90) == 90;
       },
       [](std::string_view n) { return fire_line(n) + taken(n, 35); }, 65, 50, 5},
      {"ice sets the colour after its line; roll(150) - 7 / 2 = 40 - 3", 5, plain,
       [](GeneratorOracle& d) {
         return d.roll(4) == 3 && d.roll(40) * 3 / 2 > d.roll(12) && d.roll(7) == 2 && d.roll(150) == 40;
       },
       [](std::string_view n) { return ice_line(n) + taken(n, 37); }, 63, 50, 5},
      {"ice capped at 9 x kind, then the charm", 5, with_charm,
       [](GeneratorOracle& d) {
         return d.roll(4) == 3 && d.roll(40) * 3 / 2 > d.roll(12) && d.roll(7) == 7 && d.roll(150) == 150;
       },
       [](std::string_view n) { return ice_line(n) + taken(n, 15); }, 85, 50, 5},
      {"ice fails", 5, plain, [](GeneratorOracle& d) { return d.roll(4) == 3 && d.roll(40) * 3 / 2 <= d.roll(12); },
       [](std::string_view n) { return ice_line(n) + spell_failed(n); }, 100, 50, 3},
  };
  for (const Case& c : cases) run_case(c);
}

// Healing adds roll(7 x kind) and then limits the sum to hp_max, even when hp was above it before:
// 350 + 1 becomes 300. The encounter roll strengthens hp but not hp_max, so such a monster loses
// hit points by healing.
TEST(MonsterHeal, RaisesHpUpToItsCeilingAndBringsStrengthenedHpDown) {
  const auto hp = [](int value) {
    return [value](GameHarness& h) { h.game.monster.hp = static_cast<std::int16_t>(value); };
  };
  const auto heal_by = [](int reach, int amount) {
    return [reach, amount](GeneratorOracle& d) { return d.roll(4) == 4 && d.roll(reach) == amount; };
  };
  const auto healed = [](std::string_view n) { return at(0, 20) + text("%sのＨＰが回復した。"_sj, n); };
  const Case cases[] = {
      {"kind 6 from 5 of 100: + roll(42) = 42", 6, plain, heal_by(42, 42), healed, 100, 47, 2},
      {"kind 6 stops at 100", 6, hp(90), heal_by(42, 20), healed, 100, 100, 2},
      {"kind 1: + roll(7) = 7 from 3", 1, hp(3), heal_by(7, 7), healed, 100, 10, 2},
      {"strengthened kind 9 at 350 of 300 comes down to 300", 9, hp(350), heal_by(63, 1), healed, 100, 300, 2},
  };
  for (const Case& c : cases) run_case(c);
}

// A battle goes on to the monster's action even after a killing blow or an escape, so the call has
// to stay silent and leave the generator alone.
TEST(MonsterAction, DoesNothingOnceItsHpIsZero) {
  GameHarness h;
  ready_player(h, 1);
  meet(h, 4);
  h.game.monster.hp = 0;
  h.seed(9);
  h.game.monster_action();
  EXPECT_TRUE(h.take_stream().empty());
  EXPECT_EQ(h.lib.random_state(), 9U);
}

TEST(MonsterAction, ZeroSumsMakeSpellsAndAttacksFail) {
  // Kind 3 from level 20 has agility + magic = 0, kind 6 from level 22 agility
  // + power = 0: roll(0) = -1 (scaled, (3 x -1) / 2 = -1), never above the player's roll.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    for (const int kind : {3, 6}) {
      GameHarness h;
      ready_player(h, 22);
      meet(h, kind);
      h.game.monster.magic = kind == 3 ? 0 : h.game.monster.magic;
      h.game.monster.power = kind == 6 ? 0 : h.game.monster.power;
      GeneratorOracle d{seed};
      // The oracle looks ahead at the action, so only seeds that lead to the spell or attack with
      // a zero sum are played.
      const int action = d.roll(4);
      if ((kind == 3 && (action == 2 || action == 3)) || (kind == 6 && action == 1)) {
        h.seed(seed);
        h.keys(" ");
        h.game.monster_action();
        EXPECT_EQ(h.game.player.hp, 100) << "kind " << kind << " seed " << seed;
        EXPECT_EQ(h.lib.random_state(), state_after(seed, 2)) << "only the action and the player's roll";
      }
    }
  }
}
