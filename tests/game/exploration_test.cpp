/*
 * Drives exploration_command with scripted keys and pins what it leaves behind: the console bytes,
 * the player's state, the seconds on the machine's clock and the number of generator draws. State,
 * seed and keys must be in place before the command runs, because it reads its keys from the
 * script. take_stream hands over the bytes and empties the stream, so a test that makes several
 * checks on the output keeps the string. The scouter tests work out the expected reading from a
 * second harness started from the same seed.
 */
#include <gtest/gtest.h>

#include "game/world_fixture.hpp"

using zorka::ARMOR_UNIFORM;
using zorka::CELL_CHARM;
using zorka::CELL_EXIT;
using zorka::CELL_TRAP;
using zorka::CELL_WALL;
using zorka::ITEM_CHARM;
using zorka::ITEM_SCOUTER;
using zorka::operator""_sj;
using namespace zorka::testing;

namespace {
// at() takes a zero-based column and row and writes them one-based, row first, so at(0, 18) is
// "\x1b[19;1H". The second move to row 18 follows the clear and belongs to the expected bytes.
const std::string kPanel = at(0, 18) + "\x1b[0J" + at(0, 18) + "< COMMAND LIST >" + at(0, 19) +
                           sj("8･北へ移動　2･南へ移動　4･西へ移動　6･東へ移動"_sj) + at(0, 20) +
                           sj("P･ポーションを使用　　　U･スカウターを使用"_sj);
// The cursor is shown for the prompt and hidden again after it. " COMMAND ?" fills columns 0 to 9,
// so a label written at (9, 21) replaces the question mark.
const std::string kPrompt = "\x1b[>5l" + at(0, 21) + "\x1b[0J" + at(0, 21) + " COMMAND ?\x1b[>5h";
// The closing clears from row 18 down, which takes the panel, the prompt and the label off the
// screen together.
const std::string kEnd = "\x1b[>5h\x1b[m\x1b[37m" + at(0, 18) + "\x1b[0J";
}  // namespace

TEST(Exploration, AStepWritesThePanelPromptLabelAndClosingExactly) {
  WorldHarness h;
  h.keys("6");
  h.game.exploration_command();
  // Comparing the whole stream, not searching in it, also rules out stray output such as a bell.
  EXPECT_EQ(h.take_stream(), kPanel + kPrompt + at(9, 21) + sj("東へ移動"_sj) + kEnd);
  EXPECT_FALSE(h.machine.screen.cursor_visible());
  EXPECT_EQ(h.row(18), "");
}

// Sixteen runs, four keys by four kinds of square, each on a fresh harness. Rows grow to the
// south: from (10, 10) key 8 leads to y 9 and key 2 to y 11.
TEST(Exploration, EachDirectionKeyStepsOneSquareOntoAnyKindButWall) {
  struct Case {
    char key;
    std::string_view label;
    int x;
    int y;
  };
  const Case cases[] = {{'8', "北へ移動"_sj, 10, 9},
                        {'2', "南へ移動"_sj, 10, 11},
                        {'4', "西へ移動"_sj, 9, 10},
                        {'6', "東へ移動"_sj, 11, 10}};
  for (const Case& c : cases) {
    for (const std::uint8_t kind : {zorka::CELL_FLOOR, CELL_TRAP, CELL_EXIT, CELL_CHARM}) {
      WorldHarness h;
      h.game.player.pos_x = 10;
      h.game.player.pos_y = 10;
      h.game.cell(c.x, c.y) = kind;
      h.keys(std::string(1, c.key));
      // Pauses are measured as a difference on the machine's clock, so its starting value does not
      // matter.
      const auto start = h.machine.clock.seconds;
      h.game.exploration_command();
      EXPECT_EQ(h.game.player.pos_x, c.x) << c.key;
      EXPECT_EQ(h.game.player.pos_y, c.y) << c.key;
      EXPECT_EQ(h.game.player.moved, 1);
      EXPECT_EQ(h.machine.clock.seconds - start, 1) << "one second's pause after a step";
      EXPECT_TRUE(contains(h.take_stream(), at(9, 21) + sj(c.label)));
    }
  }
}

TEST(Exploration, AWallEndsTheStepInPlaceAfterThreeSeconds) {
  WorldHarness h;  // at (1, 1): the ring lies north and west
  for (const char key : {'8', '4'}) {
    // Set to 1 beforehand so that the 0 expected below proves the command cleared it. The harness
    // can be reused for both keys because the player stays at (1, 1).
    h.game.player.moved = 1;
    h.keys(std::string(1, key));
    const auto start = h.machine.clock.seconds;
    h.game.exploration_command();
    EXPECT_EQ(h.game.player.pos_x, 1);
    EXPECT_EQ(h.game.player.pos_y, 1);
    EXPECT_EQ(h.game.player.moved, 0);
    EXPECT_EQ(h.machine.clock.seconds - start, 3);
    const std::string stream = h.take_stream();
    EXPECT_TRUE(contains(stream, at(9, 21) + sj("その方向は壁だ"_sj) + kEnd));
    EXPECT_EQ(count_bells(stream), 0);
  }
  h.game.player.pos_x = 26;
  h.game.player.pos_y = 28;
  // This wall stands away from the north and west ring, and to the east: the step from 26 to 27 is
  // refused and x stays 26.
  h.game.cell(27, 28) = CELL_WALL;
  h.keys("6");
  h.game.exploration_command();
  EXPECT_EQ(h.game.player.pos_x, 26);
}

TEST(Exploration, OtherKeysOnlyRedrawThePrompt) {
  WorldHarness h;
  // Six keys: five that mean nothing here, then a 2. That gives six prompts, but a single second
  // on the clock and a single step, from y 1 to y 2.
  h.keys("5\r\x1bxq2");
  const auto start = h.machine.clock.seconds;
  h.game.exploration_command();
  const std::string stream = h.take_stream();
  EXPECT_EQ(occurrences(stream, kPrompt), 6);
  EXPECT_EQ(count_bells(stream), 0);
  EXPECT_EQ(h.machine.clock.seconds - start, 1);
  EXPECT_EQ(h.game.player.pos_y, 2);
}

TEST(Exploration, APotionIsDrunkEvenAtFullHealth) {
  for (const char key : {'P', 'p'}) {
    WorldHarness h;
    h.game.player.potion = 2;
    // 40 is the fresh player's maximum, so the potion has nothing to heal, yet the count still
    // drops from 2 to 1.
    h.game.player.hp = 40;
    h.keys(std::string(1, key));
    h.game.exploration_command();
    EXPECT_EQ(h.game.player.potion, 1);
    EXPECT_EQ(h.game.player.hp, 40);
    EXPECT_EQ(h.game.player.moved, 0);
    const std::string stream = h.take_stream();
    EXPECT_EQ(count_bells(stream), 1);
    // The label, a bare move to the message row, one bell, then the status panel.
    EXPECT_TRUE(contains(stream, at(9, 21) + sj("ポーションを使用"_sj) + at(0, 22) + "\a" + at(2, 0)));
    // The panel is drawn after the potion is taken off, so it already shows 1.
    EXPECT_EQ(h.text_at(0, 7, 11), "POTION    1");
  }
}

TEST(Exploration, APotionHealsToTheMaximum) {
  WorldHarness h;
  h.game.player.potion = 1;
  // The gain is not a fixed amount: 3 goes straight to 120. It is also the last potion, so the
  // count must reach 0.
  h.game.player.hp = 3;
  h.game.player.hp_max = 120;
  h.keys("P");
  h.game.exploration_command();
  EXPECT_EQ(h.game.player.hp, 120);
  EXPECT_EQ(h.game.player.potion, 0);
}

TEST(Exploration, RefusedPotionAndScouterReturnToThePrompt) {
  struct Case {
    char key;
    std::string message;
    int bells;  // the refusal's own and the space prompt's
  };
  // The fresh player has neither potions nor scouter. The potion label is written before its
  // refusal, which rings twice; the scouter rings once before its message and writes no label. The
  // space prompt adds one bell to each, giving 3 and 2.
  const Case cases[] = {
      {'P', at(9, 21) + sj("ポーションを使用"_sj) + at(0, 22) + "\a\a" + at(0, 22) + sj("ポーションがない"_sj), 3},
      {'u', "\a" + at(9, 21) + sj("スカウターを持っていない"_sj), 2},
  };
  for (const Case& c : cases) {
    WorldHarness h;
    h.keys(std::string(1, c.key) + "x 6");  // a stray key at the space prompt is ignored
    const auto start = h.machine.clock.seconds;
    h.game.exploration_command();
    const std::string stream = h.take_stream();
    EXPECT_TRUE(contains(stream, c.message + "\x1b[>5h\a" + at(6, 23) + sj("スペースキーを押して下さい"_sj)));
    EXPECT_EQ(count_bells(stream), c.bells);
    EXPECT_EQ(occurrences(stream, kPrompt), 2) << "the prompt comes back, cursor and all";
    EXPECT_EQ(h.game.player.pos_x, 2) << "the step after the refusal is taken";
    EXPECT_EQ(h.game.player.moved, 1);
    // The one second belongs to the step; the refusal adds no pause of its own.
    EXPECT_EQ(h.machine.clock.seconds - start, 1);
  }
}

namespace {

// What the scouter should show for a player at (x, y), drawn from a second
// generator that starts where the game's did.
struct Reading {
  int distance;
  int cx;
  int cy;
  // Generator steps used, so that a draw too many or too few shows even when the numbers happen to
  // agree.
  int draws;
};

// The order of the rolls is part of the expectation: distance, noise on x, noise on y, then any
// replacements. At (5, 7) the distance is 24 * 22 = 528 plus a roll of 1 to 100. A roll of 9 less
// 5 gives -4 to +4.
Reading expected_reading(std::uint32_t seed, int x, int y, int charm_x, int charm_y, bool exact) {
  WorldHarness ref;
  ref.seed(seed);
  Reading r{};
  r.distance = (29 - x) * (29 - y) + ref.lib.roll(100);
  r.cx = charm_x;
  r.cy = charm_y;
  if (!exact) {
    r.cx += ref.lib.roll(9) - 5;
    r.cy += ref.lib.roll(9) - 5;
  }
  // Just values below 0 are replaced, by 1 to 30; a 0 stays. For a charm at (1, 2), a roll of 3
  // gives x = 1 + 3 - 5 = -1 and a new draw, while a roll of 4 gives 0 and none.
  if (r.cx < 0) r.cx = ref.lib.roll(30);
  if (r.cy < 0) r.cy = ref.lib.roll(30);
  r.draws = ref.draws_since(seed);
  return r;
}

}  // namespace

TEST(Exploration, TheScouterReadsDistancePositionAndCharm) {
  struct Case {
    int x, y;
    int charm_x, charm_y;
    std::int16_t armor;
  };
  const Case cases[] = {
      {5, 7, 20, 11, ARMOR_UNIFORM},  // exact position, no noise drawn
      {5, 7, 20, 11, 1},              // noise of -4..+4 on each coordinate
      {28, 27, 1, 2, 3},              // noise may push the charm below 0: drawn anew
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      WorldHarness h;
      h.game.player.has_item[ITEM_SCOUTER] = 1;
      h.game.player.armor = c.armor;
      h.game.player.pos_x = static_cast<std::int16_t>(c.x);
      h.game.player.pos_y = static_cast<std::int16_t>(c.y);
      h.game.cell(c.charm_x, c.charm_y) = CELL_CHARM;
      // Seeding comes last in the set-up, so the draws counted afterwards are the command's own.
      h.seed(seed);
      h.keys("U ");
      const auto start = h.machine.clock.seconds;
      h.game.exploration_command();
      const Reading want = expected_reading(seed, c.x, c.y, c.charm_x, c.charm_y, c.armor == ARMOR_UNIFORM);
      EXPECT_EQ(h.draws_since(seed), want.draws);
      const std::string stream = h.take_stream();
      char line[64];
      // The 0 after %4d is a literal digit: a distance of 530 is shown as " 5300".
      std::snprintf(line, sizeof line, "%4d0", want.distance);
      EXPECT_TRUE(contains(stream, at(0, 12) + sj("出口までの距離："_sj) + line));
      std::snprintf(line, sizeof line, "%2d", c.x);
      const std::string pos = at(0, 13) + sj("現在位置：（"_sj) + line + sj("，"_sj);
      EXPECT_TRUE(contains(stream, pos));
      std::snprintf(line, sizeof line, "%2d", want.cx);
      std::string charm = at(0, 14) + sj("お守りのありか：（"_sj) + line + sj("，"_sj);
      std::snprintf(line, sizeof line, "%2d", want.cy);
      charm += line + sj("）"_sj);
      EXPECT_TRUE(contains(stream, charm)) << "seed " << seed;
      EXPECT_TRUE(
          contains(stream, "\a" + at(9, 21) + sj("スカウターを使用"_sj) + at(0, 10) + sj("スカウターを使用します"_sj)));
      EXPECT_TRUE(contains(stream, at(0, 10) + sj("スカウター使用結果　　"_sj)));
      EXPECT_EQ(h.machine.clock.seconds - start, 2) << "a second before the reading and one after the step";
      EXPECT_EQ(h.game.player.moved, 0);
      EXPECT_EQ(h.row(10), "") << "the reading is cleared from row 10 down";
      if (c.x == 28) {
        // One step from 29 in x and two in y give 1 * 2 = 2, and the roll adds 1 to 100.
        EXPECT_GE(want.distance, 3);
        EXPECT_LE(want.distance, 102);
      }
    }
  }
}

TEST(Exploration, WithTheCharmOwnedTheScouterDrawsOnceAndShowsNoCharm) {
  WorldHarness h;
  h.game.player.has_item[ITEM_SCOUTER] = 1;
  h.game.player.has_item[ITEM_CHARM] = 1;
  h.game.cell(3, 3) = CELL_CHARM;
  h.seed(9);
  h.keys("U ");
  h.game.exploration_command();
  // The single draw is the one in the distance; an owned charm skips the noise as well as the line
  // on row 14.
  EXPECT_EQ(h.draws_since(9), 1);
  EXPECT_FALSE(contains(h.take_stream(), at(0, 14)));
}

TEST(Exploration, TheScouterFindsTheLastCharmInSearchOrder) {
  WorldHarness h;
  h.game.player.has_item[ITEM_SCOUTER] = 1;
  h.game.player.armor = ARMOR_UNIFORM;
  h.game.cell(20, 3) = CELL_CHARM;
  h.game.cell(4, 25) = CELL_CHARM;
  h.keys("U ");
  h.game.exploration_command();
  // The charm at x 20 wins over the one at x 4, although the latter has the larger y. The uniform
  // keeps noise out of the reading, so the text can be written literally.
  EXPECT_TRUE(contains(h.take_stream(), sj("お守りのありか：（20， 3）"_sj)));
}

TEST(Exploration, WithNoCharmInTheMazeTheScouterDrawsItsNoiseButShowsNoCharmLine) {
  WorldHarness h;
  h.game.player.has_item[ITEM_SCOUTER] = 1;
  h.seed(3);
  h.keys("U ");
  h.game.exploration_command();
  // The draw count matches a charm at (0, 0): one for the distance, two for noise, and one more
  // for each coordinate the noise makes negative.
  const Reading want = expected_reading(3, 1, 1, 0, 0, false);
  EXPECT_EQ(h.draws_since(3), want.draws);
  EXPECT_FALSE(contains(h.take_stream(), at(0, 14)));
}
