/*
 * Covers the start-up, the level gate and the main loop that ties the turns together. The loop is
 * left by an exception: InputEnded when the key script is used up, which run_until_keys_end turns
 * into true, or ProgramExit at an ending, which exit_status turns into a status. The harness
 * outlives both, so state and stream can be examined afterwards.
 */
#include <gtest/gtest.h>

#include "game/world_fixture.hpp"

using zorka::CELL_SCOUTER;
using zorka::CELL_TRAP;
using zorka::operator""_sj;
using zorka::machine::InputEnded;
using namespace zorka::testing;

namespace {
// Runs the main loop until the key script runs out; true if it did.
bool run_until_keys_end(WorldHarness& h) {
  // Only InputEnded is caught; a game that ends by ProgramExit passes through and fails the
  // calling test.
  try {
    h.game.main_loop();
  } catch (const InputEnded&) {
    return true;
  }
  return false;
}
}  // namespace

TEST(StartUp, PreparesTheConsoleAndSeedsFromTheClock) {
  GameHarness h;
  h.machine.clock.seconds = 0x1234;
  h.game.start_up();
  EXPECT_EQ(h.take_stream(), "\x1b*\x1b[>1h\x1b[>5h");
  // Just the low byte of the clock becomes the seed: 0x1234 gives 0x34.
  EXPECT_EQ(h.lib.random_state(), 0x34U);
  EXPECT_FALSE(h.game.weapon_name[7].empty());
}

TEST(LevelGate, ThrowsThePlayerBackOneCoordinateAtATime) {
  struct Case {
    std::int16_t level, x, y;
    std::int16_t want_x, want_y, want_moved;
  };
  // The highest coordinate allowed is 8 at level 1, 11 at level 2 and 26 at level 7. When both are
  // too large x alone is reset: (9, 9) becomes (1, 9), not (1, 1).
  const Case cases[] = {
      {1, 8, 8, 8, 8, 1},     {1, 9, 5, 1, 5, 0},      {1, 5, 9, 5, 1, 0},    {1, 9, 9, 1, 9, 0},
      {2, 11, 11, 11, 11, 1}, {2, 12, 3, 1, 3, 0},     {7, 26, 27, 26, 1, 0}, {7, 26, 26, 26, 26, 1},
      {8, 28, 28, 28, 28, 1}, {40, 28, 27, 28, 27, 1},
  };
  for (const Case& c : cases) {
    WorldHarness h;
    h.game.player.level = c.level;
    h.game.player.pos_x = c.x;
    h.game.player.pos_y = c.y;
    h.game.player.moved = 1;
    h.game.apply_level_gate();
    EXPECT_EQ(h.game.player.pos_x, c.want_x) << c.level << " " << c.x << "," << c.y;
    EXPECT_EQ(h.game.player.pos_y, c.want_y) << c.level << " " << c.x << "," << c.y;
    EXPECT_EQ(h.game.player.moved, c.want_moved);
  }
}

TEST(MainLoop, AGatedStepRunsNoEventOnEitherSquare) {
  WorldHarness h;
  h.game.player.pos_x = 8;
  h.game.player.pos_y = 5;
  // The step leads from x 8 to 9, past the level 1 limit, and the gate puts the player at x 1.
  // Traps on both squares show that neither is sprung.
  h.game.cell(9, 5) = CELL_TRAP;
  h.game.cell(1, 5) = CELL_TRAP;
  h.keys("6");
  ASSERT_TRUE(run_until_keys_end(h));
  EXPECT_EQ(h.game.player.pos_x, 1);
  EXPECT_EQ(h.game.player.pos_y, 5);
  EXPECT_EQ(h.game.player.hp, 40);
  EXPECT_EQ(count_bells(h.take_stream()), 1) << "only the loop's opening bell";
}

TEST(MainLoop, AnItemReachedThroughTheGateIsFoundOnlyWhenSteppedOnAgain) {
  WorldHarness h;
  h.game.cell(1, 4) = CELL_SCOUTER;
  h.game.player.pos_x = 20;  // left beyond the limit by a warp
  h.game.player.pos_y = 4;
  // A weapon square with the last weapon in hand does nothing: no encounter.
  h.game.player.weapon = 7;
  h.game.cell(2, 4) = zorka::CELL_WEAPON;
  // The first 4 leads to x 19 and the gate throws the player onto the scouter at x 1 without an
  // event. The 6 goes to x 2, the second 4 comes back and finds it, and the return answers the
  // prompt.
  h.keys(
      "4"
      "6"
      "4\r");
  ASSERT_TRUE(run_until_keys_end(h));
  EXPECT_EQ(h.game.player.has_item[zorka::ITEM_SCOUTER], 1);
  EXPECT_EQ(h.game.cell(1, 4), zorka::CELL_FLOOR);
}

TEST(MainLoop, EachTurnClearsAndRedrawsBeforeTheCommand) {
  WorldHarness h;
  h.keys(
      "8"
      "4");  // two wall bumps: no event, no second panel
  ASSERT_TRUE(run_until_keys_end(h));
  const std::string stream = h.take_stream();
  const std::string turn = "\x1b*\x1b[>5h" + at(2, 0);
  EXPECT_EQ(stream.substr(0, 3 + turn.size()), "\x1b*\a" + turn);
  // Two bumps make three turns, as the third is drawn before the script runs out. A panel moves to
  // (2, 0) twice, hence 6 below.
  EXPECT_EQ(zorka::testing::occurrences(stream, turn), 3);
  EXPECT_EQ(zorka::testing::occurrences(stream, at(2, 0)), 6) << "one status panel per turn";
}

TEST(MainLoop, ATrapToZeroEndsInTheDeathEnding) {
  WorldHarness h;
  h.game.player.hp = 1;
  h.game.cell(2, 1) = CELL_TRAP;
  h.keys("6\r\r");
  EXPECT_EQ(exit_status([&] { h.game.main_loop(); }), 0);
  EXPECT_EQ(h.game.player.hp, 0);
  const std::string stream = h.take_stream();
  EXPECT_TRUE(contains(stream, std::string("あなたは、出口にたどりつく前に力つきて死にました。"_sj)));
  EXPECT_TRUE(contains(stream, std::string("ばいばいき〜ん！"_sj)));
}
