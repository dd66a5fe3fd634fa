/*
 * Checks the maze that generate_dungeon builds from a seed. One test rebuilds the maze with
 * separate code and compares both the squares and the generator's final state; another checks
 * rules that hold for any seed, such as the wall ring, the fixed squares and the item counts. The
 * rest cover the message on the screen and the repeatability of a seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "game/game_harness.hpp"
#include "text/sjis.hpp"

using zorka::CELL_ARMOR;
using zorka::CELL_CHARM;
using zorka::CELL_DOPING;
using zorka::CELL_EXIT;
using zorka::CELL_FLOOR;
using zorka::CELL_SCOUTER;
using zorka::CELL_TRAP;
using zorka::CELL_WALL;
using zorka::CELL_WARP;
using zorka::CELL_WEAPON;
using zorka::testing::GameHarness;
using zorka::operator""_sj;

namespace {

// A reference maze built from the same generator state by an independent
// reading of the rules: two draws per attempt, x first, refused unless floor.
std::pair<zorka::Dungeon, std::uint32_t> reference_maze(std::uint32_t seed) {
  GameHarness ref;
  ref.seed(seed);
  zorka::Dungeon d{};
  for (int x = 0; x < 30; ++x) {
    for (int y = 0; y < 30; ++y) d[x][y] = (x == 0 || y == 0 || x == 29 || y == 29) ? CELL_WALL : CELL_FLOOR;
  }
  // Kind, count and largest coordinate, 141 items in all. The order matters, because each kind
  // takes its draws from where the one before stopped. A roll of 29 hits the wall ring and is
  // refused; the charm's 25 keeps it away from the exit.
  const std::array<std::array<int, 3>, 5> steps = {
      {{CELL_TRAP, 40, 29}, {CELL_WARP, 25, 29}, {CELL_WEAPON, 30, 29}, {CELL_ARMOR, 45, 29}, {CELL_CHARM, 1, 25}}};
  for (const auto& [kind, count, bound] : steps) {
    int placed = 0;
    while (placed < count) {
      // Two statements, so that x is surely drawn first; as arguments of one call the order would
      // be open.
      const int x = ref.lib.roll(static_cast<std::int16_t>(bound));
      const int y = ref.lib.roll(static_cast<std::int16_t>(bound));
      if (d[x][y] == CELL_FLOOR) {
        d[x][y] = static_cast<std::uint8_t>(kind);
        ++placed;
      }
    }
  }
  // Written last and without draws, over whatever was placed there. Of the exit's four side
  // neighbours only (28, 27) is then open, and any item on it is wiped.
  d[1][4] = CELL_SCOUTER;
  d[28][28] = CELL_EXIT;
  d[15][15] = CELL_DOPING;
  d[27][28] = CELL_WALL;
  d[28][27] = CELL_FLOOR;
  return {d, ref.lib.random_state()};
}

}  // namespace

TEST(DungeonGeneration, PrintsTheBlinkingMessageAndNothingElse) {
  GameHarness h;
  h.seed(7);
  h.game.generate_dungeon();
  // The escape counts rows and columns from 1, so 11;21 is row 10 after 20 spaces below.
  EXPECT_EQ(h.take_stream(), "\x1b[11;21H\x1b[m\x1b[5;37m" + std::string("マップ作成中"_sj));
  EXPECT_EQ(h.row(10), std::string(20, ' ') + "マップ作成中");
}

TEST(DungeonGeneration, MatchesTheReferenceDrawOrderOnManySeeds) {
  for (std::uint32_t seed = 0; seed < 256; seed += 17) {
    GameHarness h;
    h.seed(seed);
    h.game.generate_dungeon();
    const auto [maze, state] = reference_maze(seed);
    EXPECT_EQ(h.game.dungeon, maze) << "seed " << seed;
    // No draw more or less than the reference made.
    EXPECT_EQ(h.lib.random_state(), state) << "seed " << seed;
  }
}

TEST(DungeonGeneration, KeepsTheFixedSquaresRingAndCounts) {
  for (std::uint32_t seed = 0; seed < 256; seed += 5) {
    GameHarness h;
    h.seed(seed);
    h.game.generate_dungeon();
    const auto& d = h.game.dungeon;
    // Indexed by the square's value, so the cell kinds must stay below 10.
    std::array<int, 10> count{};
    for (int x = 0; x < 30; ++x) {
      for (int y = 0; y < 30; ++y) {
        const bool ring = x == 0 || y == 0 || x == 29 || y == 29;
        if (ring || (x == 27 && y == 28)) {
          EXPECT_EQ(d[x][y], CELL_WALL) << x << "," << y;
        } else {
          EXPECT_NE(d[x][y], CELL_WALL) << x << "," << y;
        }
        if (d[x][y] == CELL_CHARM) {
          EXPECT_TRUE(x <= 25 && y <= 25);
        }
        ++count[d[x][y]];
      }
    }
    EXPECT_EQ(d[1][4], CELL_SCOUTER);
    EXPECT_EQ(d[28][28], CELL_EXIT);
    EXPECT_EQ(d[15][15], CELL_DOPING);
    EXPECT_EQ(d[27][28], CELL_WALL);
    EXPECT_EQ(d[28][27], CELL_FLOOR);
    // The ring is 30 x 30 - 28 x 28 = 116 squares, and (27, 28) adds one.
    EXPECT_EQ(count[CELL_WALL], 4 * 29 + 1);
    // Fixed squares may have overwritten a few random items, never more than five in all.
    const int random_items =
        count[CELL_TRAP] + count[CELL_WARP] + count[CELL_WEAPON] + count[CELL_ARMOR] + count[CELL_CHARM];
    EXPECT_GE(random_items, 141 - 5);
    EXPECT_LE(random_items, 141);
    EXPECT_LE(count[CELL_TRAP], 40);
    // Zero is allowed: the charm can fall on (1, 4) or (15, 15) and be overwritten by the fixed
    // square.
    EXPECT_LE(count[CELL_CHARM], 1);
  }
}

TEST(DungeonGeneration, SameSeedSameMaze) {
  GameHarness a;
  GameHarness b;
  a.seed(42);
  b.seed(42);
  a.game.generate_dungeon();
  b.game.generate_dungeon();
  EXPECT_EQ(a.game.dungeon, b.game.dungeon);
  // A neighbouring seed must give another maze, or the equality above would also hold for a
  // generator that ignores its seed.
  GameHarness c;
  c.seed(43);
  c.game.generate_dungeon();
  EXPECT_NE(a.game.dungeon, c.game.dungeon);
}
