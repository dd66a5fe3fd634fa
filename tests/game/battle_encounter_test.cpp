/*
 * Checks the monster table and how roll_encounter fills the current monster from it. The encounter
 * tests place the player, seed the generator, make the roll, then compare the monster with fixed
 * values or with a replay of the same seed on GeneratorOracle. The generator state is compared
 * too, as it shows how many numbers were drawn: first the encounter roll, then the kind if a
 * monster came, then from level 16 the strengthening of hp, magic and power. The square north of
 * the exit bypasses all of this.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_harness.hpp"
#include "text/sjis.hpp"

using zorka::monster_table;
using namespace zorka::testing;

namespace {

void place(GameHarness& h, int x, int y, int level) {
  h.game.player.pos_x = static_cast<std::int16_t>(x);
  h.game.player.pos_y = static_cast<std::int16_t>(y);
  h.game.player.level = static_cast<std::int16_t>(level);
}

}  // namespace

TEST(MonsterTable, NamesAreTheShiftJisTexts) {
  const char* names[] = {"暗イム",        "ゲゲボカモノハシ",   "「一撃必殺拳」継承者", "謎の東洋人", "まっ暗イム",
                         "気ち×い科学者", "ホネホネ団の戦闘員", "自×党の汚職政治家",    "殺人鬼",     "最兇の敵"};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(zorka::sjis::to_utf8(monster_table[k].name), names[k]) << "kind " << k + 1;
  // The multiplication sign is the double-byte one, 81h 7Eh.
  EXPECT_EQ(monster_table[5].name.substr(4, 2), "\x81\x7e");
  // One double-byte character stands before the sign here, so it starts at byte 2; in the name of
  // kind 6 two stand before it, hence byte 4.
  EXPECT_EQ(monster_table[7].name.substr(2, 2), "\x81\x7e");
  // Kind 6 starts with 5 of its 100 hit points; every other kind at full.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(monster_table[k].hp == monster_table[k].hp_max, k != 5);
  EXPECT_EQ(monster_table[5].hp, 5);
  EXPECT_EQ(monster_table[5].hp_max, 100);
}

TEST(RollEncounter, SquareNorthOfTheExitAlwaysHoldsTheBossWithoutDrawing) {
  // The levels lie on both sides of 16, so the strengthening must not reach the boss either: its
  // figures are the same at 1 and at 40.
  for (const int level : {1, 9, 16, 20, 40}) {
    GameHarness h;
    place(h, 28, 27, level);
    h.seed(1234);
    for (int again = 0; again < 2; ++again) {  // also after it was beaten once
      h.game.monster.kind = 0;
      h.game.roll_encounter();
      EXPECT_EQ(h.game.monster.kind, 10) << "level " << level;
      EXPECT_EQ(h.game.monster.hp, 4096);
      EXPECT_EQ(h.game.monster.hp_max, 4096);
      EXPECT_EQ(h.game.monster.magic, 80);
      EXPECT_EQ(h.game.monster.power, 80);
      EXPECT_EQ(h.game.monster.agility, 55);
      EXPECT_EQ(h.lib.random_state(), 1234U) << "no draw on the boss square";
    }
    EXPECT_TRUE(h.take_stream().empty());
  }
}

TEST(RollEncounter, ChanceAndKindFollowTheDrawsBelowLevel16) {
  // Every seed, replayed: r = roll(2L + 70); a monster when r > 40, of kind roll(min(L, 9)).
  for (const int level : {1, 4, 9, 15}) {
    int met = 0;
    int kinds_seen = 0;
    for (std::uint32_t seed = 0; seed < 256; ++seed) {
      GameHarness h;
      place(h, 5, 5, level);
      h.seed(seed);
      h.game.roll_encounter();
      GeneratorOracle d{seed};
      // The kind is drawn only if a monster comes. At level 4 the first draw is roll(78), and 41
      // or more leads to roll(4); at 40 or less the generator has moved by one step only.
      const int kind = d.roll(2 * level + 70) > 40 ? d.roll(std::min(level, 9)) : 0;
      ASSERT_EQ(h.game.monster.kind, kind) << "level " << level << " seed " << seed;
      ASSERT_EQ(h.lib.random_state(), d.x);
      if (kind != 0) {
        ++met;
        // Bit k stands for kind k, so kinds 1 to 9 together give 3FEh with bit 0 clear.
        kinds_seen |= 1 << kind;
        const auto& row = monster_table[static_cast<std::size_t>(kind - 1)];
        EXPECT_EQ(h.game.monster.name, row.name);
        EXPECT_EQ(h.game.monster.hp, row.hp);
        EXPECT_EQ(h.game.monster.hp_max, row.hp_max);
        EXPECT_EQ(h.game.monster.magic, row.magic);
        EXPECT_EQ(h.game.monster.power, row.power);
        EXPECT_EQ(h.game.monster.agility, row.agility);
      }
      EXPECT_TRUE(h.take_stream().empty());
    }
    EXPECT_GT(met, 0);
    EXPECT_LT(met, 256);
    if (level == 1) {
      EXPECT_EQ(kinds_seen, 1 << 1) << "only kind 1 at level 1";
    }
    if (level == 9) {
      EXPECT_EQ(kinds_seen, 0x3FE) << "kinds 1 to 9 from level 9";
    }
  }
}

TEST(RollEncounter, StrengtheningFromLevel16AddsMinusOneForArgumentsBelowOne) {
  // Kind 3: hp 10, magic 1, power 128. roll(20 - L) and roll(22 - L) give -1
  // without drawing once their argument is below 1.
  struct Case {
    int level;
    int draws;  // encounter roll, kind, then the strengthening draws made
    int magic_min, magic_max, power_min, power_max;
  };
  // At level 19 magic gets roll(1) = 1, which still draws, so it is exactly 2. At level 20 it gets
  // roll(0) = -1 and falls to 0 with one draw fewer; from level 22 power loses 1 in the same way
  // and ends at 127.
  const Case cases[] = {
      {16, 5, 2, 5, 129, 134}, {19, 5, 2, 2, 129, 131}, {20, 4, 0, 0, 129, 130},
      {21, 4, 0, 0, 129, 129}, {22, 3, 0, 0, 127, 127}, {40, 3, 0, 0, 127, 127},
  };
  for (const Case& c : cases) {
    const std::uint32_t seed =
        find_seed([&](GeneratorOracle d) { return d.roll(2 * c.level + 70) > 40 && d.roll(9) == 3; });
    GameHarness h;
    place(h, 3, 3, c.level);
    h.seed(seed);
    h.game.roll_encounter();
    const auto& m = h.game.monster;
    ASSERT_EQ(m.kind, 3);
    // Two steps on, past the encounter roll and the kind, the next number is the one added to hp.
    GeneratorOracle d{state_after(seed, 2)};
    EXPECT_EQ(m.hp, 10 + d.roll(99)) << "level " << c.level;
    EXPECT_EQ(m.hp_max, 10) << "hp_max is not strengthened";
    EXPECT_GE(m.magic, c.magic_min);
    EXPECT_LE(m.magic, c.magic_max);
    EXPECT_GE(m.power, c.power_min);
    EXPECT_LE(m.power, c.power_max);
    EXPECT_EQ(m.agility, 0);
    EXPECT_EQ(h.lib.random_state(), state_after(seed, c.draws));
  }
}

TEST(RollEncounter, StrengtheningDrawsAlsoWhenNoMonsterCame) {
  for (const int level : {16, 20}) {
    const std::uint32_t seed = find_seed([&](GeneratorOracle d) { return d.roll(2 * level + 70) <= 40; });
    GameHarness h;
    place(h, 3, 3, level);
    // Left from an earlier fight; its hp is set so that the sum wraps at 16 bits.
    h.game.monster = {5, monster_table[4].name, 32767, 50, 30, 30, 10};
    h.seed(seed);
    h.game.roll_encounter();
    EXPECT_EQ(h.game.monster.kind, 0);
    // Level 16: r, then hp, magic and power; level 20: r, hp and power (magic gets -1).
    EXPECT_EQ(h.lib.random_state(), state_after(seed, level == 16 ? 4 : 3));
    GeneratorOracle d{state_after(seed, 1)};
    // A roll of 5 makes 32772, which wraps to -32764, the same as -32768 + 5 - 1.
    EXPECT_EQ(h.game.monster.hp, -32768 + d.roll(99) - 1);
    if (level == 20) {
      EXPECT_EQ(h.game.monster.magic, 29);
    }
  }
}
