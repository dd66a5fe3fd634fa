/*
 * Checks the events that run when the player stands on a special square: trap, item, weapon,
 * armor, warp and exit. The tests set up the square and the player, call the event directly, and
 * compare the player's state, the square left behind and often the exact bytes sent to the
 * console. Keys must be queued before an event that prompts. Random results are predicted by a
 * second generator started from the same seed, so the order and number of draws are checked along
 * with the outcome.
 */
#include <gtest/gtest.h>

#include "game/world_fixture.hpp"

using zorka::ARMOR_UNIFORM;
using zorka::CELL_ARMOR;
using zorka::CELL_CHARM;
using zorka::CELL_EXIT;
using zorka::CELL_FLOOR;
using zorka::CELL_SCOUTER;
using zorka::CELL_TRAP;
using zorka::CELL_WARP;
using zorka::CELL_WEAPON;
using zorka::ITEM_CHARM;
using zorka::ITEM_DOPING;
using zorka::ITEM_SCOUTER;
using zorka::operator""_sj;
using namespace zorka::testing;

namespace {
const std::string kReturnPrompt = "\x1b[>5h\a" + at(6, 23) + sj("リターンキーを押して下さい"_sj);
}  // namespace

TEST(TrapEvent, RingsTwentyBellsAndTakesUpToHalfTheMaximum) {
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    WorldHarness h;
    h.game.cell(1, 1) = CELL_TRAP;
    h.game.player.hp_max = 81;
    h.game.player.hp = 81;
    h.seed(seed);
    // Half of 81 is cut to 40, so the event must call roll(40), and a full player always survives
    // with at least 41 points.
    const int damage = GeneratorOracle{seed}.roll(40);
    h.keys("\r");
    h.game.trap_event();
    EXPECT_EQ(h.game.player.hp, 81 - damage);
    EXPECT_EQ(h.draws_since(seed), 1);
    EXPECT_EQ(collapse_polls(h.take_stream()), std::string(20, '\a') + at(0, 18) + sj("ワナを踏んでしまった！！！"_sj) +
                                                   kReturnPrompt + "\x1b[m\x1b[37m");
    EXPECT_EQ(h.game.cell(1, 1), CELL_TRAP) << "a trap stays";
  }
}

TEST(TrapEvent, NeverTakesHitPointsBelowZero) {
  int deaths = 0;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    WorldHarness h;
    h.game.player.hp = 5;
    h.seed(seed);
    const int damage = GeneratorOracle{seed}.roll(20);
    h.keys("\r");
    h.game.trap_event();
    // With 5 points left, a roll of 3 leaves 2 and a roll of 7 leaves 0, not -2. The event itself
    // returns at 0 and does not end the game.
    EXPECT_EQ(h.game.player.hp, damage >= 5 ? 0 : 5 - damage) << "seed " << seed;
    if (damage >= 5) ++deaths;
  }
  // Makes sure that some seed really reached the limit; otherwise the loop could pass without
  // testing it.
  EXPECT_GT(deaths, 0);
}

TEST(FindItemEvent, OwnsTheItemAndEmptiesTheSquare) {
  struct Case {
    int item;
    std::uint8_t kind;
    std::string_view name;
  };
  const Case cases[] = {{ITEM_DOPING, zorka::CELL_DOPING, "ドーピングアイテム"_sj},
                        {ITEM_SCOUTER, CELL_SCOUTER, "スカウター"_sj},
                        {ITEM_CHARM, CELL_CHARM, "９８神社のお守り"_sj}};
  for (const Case& c : cases) {
    WorldHarness h;
    // The event is told only the item, and empties the square at the player's position, so that
    // position must match the cell set below.
    h.game.player.pos_x = 1;
    h.game.player.pos_y = 4;
    h.game.cell(1, 4) = c.kind;
    h.keys("\r");
    h.game.find_item_event(c.item);
    EXPECT_EQ(h.game.player.has_item[static_cast<std::size_t>(c.item)], 1);
    EXPECT_EQ(h.game.cell(1, 4), CELL_FLOOR);
    EXPECT_EQ(collapse_polls(h.take_stream()), std::string(20, '\a') + at(0, 18) + sj(c.name) + sj("を発見した。"_sj) +
                                                   kReturnPrompt + "\x1b[m\x1b[37m");
  }
}

TEST(WeaponEvent, TheLastWeaponSquareDoesNothingAtAll) {
  WorldHarness h;
  h.game.player.weapon = 7;
  h.game.player.attack = 123;  // not even recomputed
  h.game.cell(1, 1) = CELL_WEAPON;
  // An unchanged clock shows that the event does not even wait for a key.
  const auto start = h.machine.clock.seconds;
  h.game.weapon_event();
  EXPECT_EQ(h.take_stream(), "");
  EXPECT_EQ(h.game.cell(1, 1), CELL_WEAPON);
  EXPECT_EQ(h.game.player.attack, 123);
  EXPECT_EQ(h.machine.clock.seconds, start);
}

TEST(WeaponEvent, OffersTheNextWeaponAndEchoesEveryKey) {
  WorldHarness h;  // stamina 5
  h.game.player.weapon = 1;
  h.game.player.attack = 0;
  h.game.cell(1, 1) = CELL_WEAPON;
  // Neither "a" nor "?" is an answer, so the event reads on until "N". Each key is echoed at the
  // same column, so only the last one stays on the screen.
  h.keys("a?N");
  const auto start = h.machine.clock.seconds;
  h.game.weapon_event();
  const std::string question = "\a" + at(0, 18) + sj("武器・バードニックセイバーが落ちている。"_sj) + at(0, 19) +
                               sj("拾いますか（Ｙ／Ｎ）？"_sj) + "\x1b[>5l";
  EXPECT_EQ(h.take_stream(), question + at(23, 19) + "a" + at(23, 19) + "?" + at(23, 19) + "N" + "\x1b[>5h");
  EXPECT_EQ(h.text_at(23, 19, 1), "N");
  EXPECT_EQ(h.game.player.weapon, 1);
  EXPECT_EQ(h.game.cell(1, 1), CELL_WEAPON) << "a declined weapon stays";
  // 6 belongs to weapon 1, which is kept, and 5 is the stamina.
  EXPECT_EQ(h.game.player.attack, 6 + 5) << "recomputed after a no as well";
  EXPECT_EQ(h.machine.clock.seconds - start, 2);
}

TEST(WeaponEvent, TakingItBlanksTheWeaponLineAndRedrawsThePanel) {
  for (const char yes : {'Y', 'y'}) {
    WorldHarness h;
    h.game.player.weapon = 6;
    h.game.cell(1, 1) = CELL_WEAPON;
    h.keys(std::string(1, yes));
    h.game.weapon_event();
    EXPECT_EQ(h.game.player.weapon, 7);
    EXPECT_EQ(h.game.player.attack, 80 + 5);
    EXPECT_EQ(h.game.cell(1, 1), CELL_FLOOR);
    const std::string stream = h.take_stream();
    // The blanks must go out before the panel is redrawn from (2, 0), or they would wipe the new
    // weapon's name.
    EXPECT_TRUE(contains(stream, "\x1b[>5h" + at(6, 8) + std::string(30, ' ') + at(2, 0)));
    // 28 columns: 8 for the label and its spaces, and 2 for each of the ten wide characters.
    EXPECT_EQ(h.text_at(0, 8, 28), "WEAPON  " + std::string("戦闘力１００万の武器"));
  }
}

TEST(ArmorEvent, FollowsTheCycleAndRecomputesDefence) {
  struct Case {
    std::int16_t armor;
    std::int16_t next;
    std::string_view name;
  };
  // After armor 5 comes 2 again, so unlike the weapons the armor has no last piece that ends the
  // offers.
  const Case cases[] = {{0, 1, "Ｔシャツ＆パンツ　　"_sj},
                        {2, 3, "史上最強の防具　　　"_sj},
                        {4, 5, "ＳＭの女王様グッズ　"_sj},
                        {5, 2, "聖アンナ女学園の制服"_sj}};
  // Indexed by armor number, before stamina is added. Refusing at armor 4 gives -64 + 5 = -59,
  // while accepting gives armor 5 and 30 + 5 = 35.
  const std::int16_t defend[] = {3, 13, 45, 128, -64, 30};
  for (const Case& c : cases) {
    for (const char answer : {'y', 'n'}) {
      WorldHarness h;  // stamina 5
      h.game.player.armor = c.armor;
      h.game.cell(1, 1) = CELL_ARMOR;
      h.keys(std::string(1, answer));
      h.game.armor_event();
      const std::string stream = h.take_stream();
      EXPECT_TRUE(contains(stream, "\a" + at(0, 18) + sj("防具・"_sj) + sj(c.name) + sj("が落ちている。"_sj)));
      const std::int16_t now = answer == 'y' ? c.next : c.armor;
      EXPECT_EQ(h.game.player.armor, now);
      EXPECT_EQ(h.game.player.defend, defend[now] + 5);
      EXPECT_EQ(h.game.cell(1, 1), answer == 'y' ? CELL_FLOOR : CELL_ARMOR);
      // The armor line is blanked only when the armor changes; a refusal leaves it alone.
      EXPECT_EQ(contains(stream, at(6, 9) + std::string(30, ' ')), answer == 'y');
    }
  }
}

TEST(WarpEvent, LandsOnlyOnFloorSilently) {
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    WorldHarness h;
    // Everything but one square of the field is taken.
    for (int x = 1; x <= 28; ++x) {
      for (int y = 1; y <= 28; ++y) h.game.cell(x, y) = CELL_TRAP;
    }
    // With a single free square the landing place is known for any seed, and nearly every attempt
    // has to be refused and drawn again.
    h.game.cell(7, 19) = CELL_FLOOR;
    h.game.cell(1, 1) = CELL_WARP;
    h.game.player.moved = 1;
    h.seed(seed);
    h.game.warp_event();
    EXPECT_EQ(h.game.player.pos_x, 7);
    EXPECT_EQ(h.game.player.pos_y, 19);
    EXPECT_EQ(h.game.player.moved, 0);
    EXPECT_EQ(h.take_stream(), "");
    EXPECT_EQ(h.game.cell(1, 1), CELL_WARP);
    EXPECT_EQ(h.draws_since(seed) % 2, 0) << "two draws per attempt";
  }
}

TEST(WarpEvent, DrawsXThenYAndRetriesOnNonFloor) {
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    WorldHarness h;
    h.game.cell(4, 4) = CELL_WARP;
    h.seed(seed);
    // The second harness serves only as a generator; its own game is never run.
    WorldHarness ref;
    ref.seed(seed);
    int x = 0;
    int y = 0;
    do {
      x = ref.lib.roll(29);
      y = ref.lib.roll(29);
    } while (x == 29 || y == 29 || (x == 4 && y == 4));
    h.game.warp_event();
    EXPECT_EQ(h.game.player.pos_x, x);
    EXPECT_EQ(h.game.player.pos_y, y);
    // Equal states prove that the game made the same number of attempts, not just that it reached
    // the same square.
    EXPECT_EQ(h.lib.random_state(), ref.lib.random_state());
  }
}

TEST(ExitEvent, WithoutBothCharmAndUniformActsAsAWarp) {
  struct Case {
    std::int16_t charm;
    std::int16_t armor;
  };
  // The charm without the uniform, the uniform without the charm, and neither: one alone must not
  // open the exit.
  for (const Case c : {Case{1, 3}, Case{0, ARMOR_UNIFORM}, Case{0, 0}}) {
    WorldHarness h;
    h.game.cell(28, 28) = CELL_EXIT;
    h.game.player.pos_x = 28;
    h.game.player.pos_y = 28;
    h.game.player.moved = 1;
    h.game.player.has_item[ITEM_CHARM] = c.charm;
    h.game.player.armor = c.armor;
    h.game.exit_event();
    EXPECT_EQ(h.game.player.moved, 0);
    EXPECT_EQ(h.game.cell(h.game.player.pos_x, h.game.player.pos_y), CELL_FLOOR);
    EXPECT_EQ(h.game.cell(28, 28), CELL_EXIT);
    EXPECT_EQ(h.take_stream(), "");
  }
}

TEST(ExitEvent, WithCharmAndUniformEndsInVictory) {
  WorldHarness h;
  h.game.player.has_item[ITEM_CHARM] = 1;
  h.game.player.armor = ARMOR_UNIFORM;
  h.keys(" \r");
  // Winning ends the program instead of returning, so the call runs inside exit_status, and the
  // harness can still be inspected afterwards.
  EXPECT_EQ(exit_status([&] { h.game.exit_event(); }), 0);
  // Level 100 lies far beyond 40, where battle victories stop raising the level.
  EXPECT_EQ(h.game.player.level, 100);
  EXPECT_EQ(count_bells(h.take_stream()), 10 + 2);
}
