/*
 * Checks what player_action does for commands 1 to 6: attack, fire, ice, potion, escape and pass.
 * run_case prepares the player and a monster, takes a seed whose draws give the wanted outcome,
 * sends one return key, then compares the full stream, the monster's hp and the number of draws.
 * Separate tests sweep many seeds where the outcome must not depend on luck. The conditions that
 * choose a seed must repeat the game's draws in order and with the same arguments.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/battle_fixture.hpp"

using namespace zorka::testing;
using zorka::operator""_sj;

namespace {

// What player_action writes around the command's own lines.
std::string framed(std::string_view label, const std::string& body) {
  // Column 9 of row 20 holds the question mark of the command prompt, so the label is written over
  // it.
  return at(9, 20) + std::string(label) + body + return_prompt() + clear_from_18();
}

const std::string kAttackLine = at(0, 21) + text("あなたの攻撃："_sj);
const std::string kFireLine = at(0, 21) + text("あなたは炎の呪文を使った："_sj);
const std::string kIceLine = at(0, 21) + text("あなたは氷の呪文を使った："_sj);

std::string dealt(std::string_view name, int damage) {
  return at(0, 22) + text("あなたは%sに%dのダメージを与えた。"_sj, name, damage);
}

struct Case {
  const char* what;
  int level;
  int kind;
  std::function<void(zorka::PlayerState&)> setup;
  int command;
  std::function<bool(GeneratorOracle&)> draws_wanted;  // picks the seed
  std::function<std::string(std::string_view name)> body;
  int monster_hp_after;
  int draws_made;
};

void run_case(const Case& c) {
  SCOPED_TRACE(c.what);
  GameHarness h;
  ready_player(h, c.level);
  c.setup(h.game.player);
  meet(h, c.kind);
  const std::uint32_t seed = find_seed(c.draws_wanted);
  h.seed(seed);
  h.keys("\r");
  h.game.player_action(c.command);
  // Indexed by command - 1, so the order must stay that of the commands.
  const char* labels[] = {"attack", "fire_magic", "ice_magic", "drink potion", "escape", "pass"};
  EXPECT_EQ(h.take_stream(), framed(labels[c.command - 1], c.body(h.game.monster.name)));
  EXPECT_EQ(h.game.monster.hp, c.monster_hp_after);
  EXPECT_EQ(h.lib.random_state(), state_after(seed, c.draws_made));
}

}  // namespace

// The player hits when roll(fortune + level + 1) is above roll(agility). Then roll(21) decides: 7
// is a critical hit, anything else draws roll(agility + power), and the damage is attack - that
// roll + level, held between 1 and 20 x level. Doping doubles after the minimum, as the last case
// shows: a sum below 1 becomes 1, then 2. Doubling first would leave 1.
TEST(PlayerAttack, HitsMissesCapsAndTheBossRule) {
  const auto no_setup = [](zorka::PlayerState&) {};
  const Case cases[] = {
      {"miss: roll(fortune + level + 1) not above roll(agility)", 1, 2, no_setup, 1,
       [](GeneratorOracle& d) { return d.roll(6) <= d.roll(17); },
       [](std::string_view) { return kAttackLine + at(0, 22) + text("あなたの攻撃ははずれた。"_sj); }, 32, 2},
      {"normal hit capped at 20 x level: 100 - roll(6) + 1 > 20", 1, 1, [](auto& p) { p.attack = 100; }, 1,
       [](GeneratorOracle& d) { return d.roll(6) > d.roll(3) && d.roll(21) != 7; },
       [](std::string_view n) { return kAttackLine + dealt(n, 20); }, 0, 4},
      {"at least 1, then doubled by doping: 0 - roll(92) + 2 < 1", 2, 9,
       [](auto& p) {
         p.attack = 0;
         p.fortune = 5;
         p.has_item[zorka::ITEM_DOPING] = 1;
       },
       1, [](GeneratorOracle& d) { return d.roll(8) > d.roll(45) && d.roll(21) != 7 && d.roll(92) >= 3; },
       [](std::string_view n) { return kAttackLine + dealt(n, 2); }, 298, 4},
  };
  for (const Case& c : cases) run_case(c);
}

// Against the boss, kind 10, the damage is divided by 3 unless the armour index itself leaves 2
// when divided by 3. Indexes 2 and 5 therefore keep the 60, while 0, 1, 3 and 4 bring it down to
// 20.
TEST(PlayerAttack, BossTakesAThirdUnlessArmourIndexLeavesTwo) {
  // 60 - roll(135) + 10 with roll(135) = 10 gives 60, under the cap of 200.
  const std::pair<int, int> armour_damage[] = {{0, 20}, {1, 20}, {2, 60}, {3, 20}, {4, 20}, {5, 60}};
  // The bindings are copied into captures of their own because a lambda cannot capture a
  // structured binding directly before C++20.
  for (const auto& [armour, damage] : armour_damage) {
    run_case({"boss rule", 10, 10,
              [armour = armour](auto& p) {
                p.attack = 60;
                p.fortune = 50;
                p.armor = static_cast<std::int16_t>(armour);
              },
              1, [](GeneratorOracle& d) { return d.roll(61) > d.roll(55) && d.roll(21) != 7 && d.roll(135) == 10; },
              [damage = damage](std::string_view n) { return kAttackLine + dealt(n, damage); }, 4096 - damage, 4});
  }
}

TEST(PlayerAttack, CriticalHitRingsAndIgnoresCapAndBossRule) {
  // Level 1, attack 60: 2 x 60 + 1 = 121, far above the cap of 20, not divided
  // by the boss rule, doubled by doping. No damage roll is drawn.
  for (const int doping : {0, 1}) {
    const int damage = doping ? 242 : 121;
    run_case({"critical", 1, 10,
              [doping](auto& p) {
                p.attack = 60;
                p.fortune = 60;
                p.has_item[zorka::ITEM_DOPING] = static_cast<std::int16_t>(doping);
              },
              1, [](GeneratorOracle& d) { return d.roll(62) > d.roll(55) && d.roll(21) == 7; },
              [damage](std::string_view n) {
                // The seven double-width characters of the attack line fill columns 0 to 13, so
                // the critical text follows at column 14 of the same row.
                return kAttackLine + kBell + at(14, 21) + text("ジャストミィートっ！！！"_sj) + dealt(n, damage);
              },
              4096 - damage, 3});
  }
}

TEST(PlayerAttack, AlwaysHitsAMonsterOfAgilityZero) {
  // Kind 3 has agility 0: roll(0) is -1 and draws nothing, so any roll of the
  // player's wins. The damage roll is roll(0 + 128).
  for (std::uint32_t seed = 0; seed < 64; ++seed) {
    GameHarness h;
    ready_player(h, 1);
    h.game.player.fortune = 0;
    meet(h, 3);
    h.seed(seed);
    h.keys("\r");
    h.game.player_action(1);
    // Attack 9 at level 1 gives 9 - roll(128) + 1, which is often below 1; the minimum of 1 still
    // brings hp from 10 to 9.
    EXPECT_LT(h.game.monster.hp, 10) << "seed " << seed;
    GeneratorOracle d{seed};
    // Only moves the oracle past the player's hit roll, roll(0 + 1 + 1).
    d.roll(2);
    const bool critical = d.roll(21) == 7;
    EXPECT_EQ(h.lib.random_state(), state_after(seed, critical ? 2 : 3));
  }
}

// A spell works when roll(fortune + intellect + level) is above roll(agility + magic): 4 + 5 + 3 =
// 12 against 9 in the first case. Fire adds 10 before its cap of 10 x level, ice adds nothing. The
// boss rule divides as for attacks, but no minimum follows, so 2 / 3 leaves 0 and the boss is
// unhurt.
TEST(PlayerSpells, DamageCapsBossRuleAndFailure) {
  const auto mage = [](auto& p) {
    p.intellect = 5;
    p.fortune = 4;
    p.iq = 14;
  };
  const auto boss_mage = [](int armour) {
    return [armour](auto& p) {
      p.intellect = 5;
      p.fortune = 100;
      p.iq = 14;
      p.armor = static_cast<std::int16_t>(armour);
    };
  };
  const Case cases[] = {
      {"fire fails: roll(12) not above roll(9)", 3, 1, mage, 2,
       [](GeneratorOracle& d) { return d.roll(12) <= d.roll(9); },
       [](std::string_view) { return kFireLine + at(0, 22) + text("あなたの呪文は通じなかった。"_sj); }, 12, 2},
      {"fire: roll(28) + 10 = 15", 3, 1, mage, 2,
       [](GeneratorOracle& d) { return d.roll(12) > d.roll(9) && d.roll(28) == 5; },
       [](std::string_view n) { return kFireLine + dealt(n, 15); }, 0, 3},
      {"fire: roll(28) + 10 = 35, capped at 30 with the 10 included", 3, 1, mage, 2,
       [](GeneratorOracle& d) { return d.roll(12) > d.roll(9) && d.roll(28) == 25; },
       [](std::string_view n) { return kFireLine + dealt(n, 30); }, 0, 3},
      {"ice: roll(42) = 20 capped at 12", 1, 4, mage, 3,
       [](GeneratorOracle& d) { return d.roll(10) > d.roll(38) && d.roll(42) == 20; },
       [](std::string_view n) { return kIceLine + dealt(n, 12); }, 68, 3},
      {"ice fails", 1, 4, mage, 3, [](GeneratorOracle& d) { return d.roll(10) <= d.roll(38); },
       [](std::string_view) { return kIceLine + at(0, 22) + text("あなたの呪文は通じなかった。"_sj); }, 80, 2},
      {"ice on the boss: roll(42) = 2 divided by 3 is 0, no minimum", 5, 10, boss_mage(0), 3,
       [](GeneratorOracle& d) { return d.roll(110) > d.roll(135) && d.roll(42) == 2; },
       [](std::string_view n) { return kIceLine + dealt(n, 0); }, 4096, 3},
      {"ice on the boss in the uniform: not divided", 5, 10, boss_mage(2), 3,
       [](GeneratorOracle& d) { return d.roll(110) > d.roll(135) && d.roll(42) == 2; },
       [](std::string_view n) { return kIceLine + dealt(n, 2); }, 4094, 3},
      {"fire on the boss: roll(28) + 10 = 38 under the cap of 50, then 12", 5, 10, boss_mage(0), 2,
       [](GeneratorOracle& d) { return d.roll(110) > d.roll(135) && d.roll(28) == 28; },
       [](std::string_view n) { return kFireLine + dealt(n, 12); }, 4084, 3},
  };
  for (const Case& c : cases) run_case(c);
}

// Escape compares roll(iq) with roll(agility + magic), and success sets the monster's hp to 0,
// which ends the fight as a kill would. Against the boss both numbers are still drawn, but winning
// the roll does not help. A missing potion and a pass draw nothing and leave the monster as it
// was.
TEST(PlayerActions, PotionEscapeAndPass) {
  const auto any = [](GeneratorOracle&) { return true; };
  const auto no_setup = [](zorka::PlayerState&) {};
  const Case cases[] = {
      {"no potion", 3, 1, no_setup, 4, any,
       [](std::string_view) { return at(0, 22) + text("薬を持っていない！ちょんぼだァーッ！！"_sj); }, 12, 0},
      {"escape: roll(iq = 12) above roll(3 + 6)", 3, 1, no_setup, 5,
       [](GeneratorOracle& d) { return d.roll(12) > d.roll(9); },
       [](std::string_view) { return at(0, 22) + text("戦いを回避することに成功した。"_sj); }, 0, 2},
      {"escape fails", 3, 1, no_setup, 5, [](GeneratorOracle& d) { return d.roll(12) <= d.roll(9); },
       [](std::string_view) { return at(0, 22) + text("逃げられるとでも思っているのか！"_sj); }, 12, 2},
      {"escape from the boss fails even when the roll wins; both drawn", 3, 10, [](auto& p) { p.iq = 500; }, 5,
       [](GeneratorOracle& d) { return d.roll(500) > d.roll(135); },
       [](std::string_view) { return at(0, 22) + text("逃げられるとでも思っているのか！"_sj); }, 4096, 2},
      {"pass", 3, 1, no_setup, 6, any,
       [](std::string_view) { return at(0, 22) + text("いったいあなたは何を考えて生きているのでしょう。"_sj); }, 12, 0},
  };
  for (const Case& c : cases) run_case(c);
}

// With hp at 0 the battle loop stops and goes on to the victory step, which still finds the kind
// in place.
TEST(PlayerActions, SuccessfulEscapeZeroesHpAndMagic) {
  GameHarness h;
  ready_player(h, 3);
  meet(h, 5);
  h.seed(find_seed([](GeneratorOracle& d) { return d.roll(12) > d.roll(40); }));
  h.keys("\r");
  h.game.player_action(5);
  EXPECT_EQ(h.game.monster.hp, 0);
  EXPECT_EQ(h.game.monster.magic, 0);
  EXPECT_EQ(h.game.monster.kind, 5) << "the victory clears the kind, not the escape";
}

TEST(PlayerActions, MonsterWithNoAgilityOrMagicNeverResistsSpellsOrEscape) {
  // Kind 3 from level 20: agility 0 and magic 0, so roll(0) = -1 and only one
  // number is drawn for the test.
  for (const int command : {2, 3, 5}) {
    for (std::uint32_t seed = 0; seed < 32; ++seed) {
      GameHarness h;
      ready_player(h, 20);
      meet(h, 3);
      h.game.monster.magic = 0;
      h.seed(seed);
      h.keys("\r");
      h.game.player_action(command);
      // Fire deals at least 1 + 10 and ice at least 1, so hp drops below 10 whatever the seed.
      EXPECT_LT(h.game.monster.hp, 10) << "command " << command << " seed " << seed;
      if (command == 5) {
        EXPECT_EQ(h.game.monster.hp, 0);
      }
      // A spell draws its damage after the test; an escape has nothing more to draw.
      EXPECT_EQ(h.lib.random_state(), state_after(seed, command == 5 ? 1 : 2));
    }
  }
}

TEST(PlayerActions, DrinkingRefillsHpEvenWhenFullAndRedrawsTheStatus) {
  // The run with 100 hp shows that a potion is used up even when there is nothing to heal: the
  // count goes from 2 to 1 both times.
  for (const int hp : {1, 100}) {
    GameHarness h;
    ready_player(h, 3);
    h.game.player.hp = static_cast<std::int16_t>(hp);
    h.game.player.potion = 2;
    meet(h, 1);
    h.keys("\r");
    h.game.player_action(4);
    EXPECT_EQ(h.game.player.potion, 1);
    EXPECT_EQ(h.game.player.hp, 100);
    const std::string stream = h.take_stream();
    // Drawn from the state the action left behind, with hp refilled and one potion fewer, which is
    // the state the game has to show.
    const std::string panel = h.capture([&] { h.game.draw_status_panel(); });
    EXPECT_EQ(stream, framed("drink potion", at(0, 22) + text("ＨＰが完全回復した。"_sj) + panel));
  }
}

// No key is queued, so a return prompt here would find the input ended; a dead player's command
// must return before it writes, reads or draws.
TEST(PlayerActions, NothingWhenThePlayerIsDead) {
  GameHarness h;
  ready_player(h, 3);
  h.game.player.hp = 0;
  meet(h, 1);
  h.seed(5);
  h.game.player_action(1);
  EXPECT_TRUE(h.take_stream().empty());
  EXPECT_EQ(h.lib.random_state(), 5U);
}
