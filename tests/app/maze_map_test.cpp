#include "app/modes/modes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/generator_oracle.hpp"

namespace {

using zorka::app::all_maze_maps;
using zorka::app::maze_map;

constexpr int kSize = 30;
using Grid = std::array<std::array<char, kSize>, kSize>;  // grid[y][x], as printed

// Reads the 30 map lines of one printed maze; fails the test on a bad shape.
Grid read_grid(const std::string& text, int seed) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "maze " + std::to_string(seed));
  Grid grid{};
  for (int y = 0; y < kSize; ++y) {
    std::getline(in, line);
    EXPECT_EQ(line.size(), static_cast<std::size_t>(kSize)) << "seed " << seed << " line " << y;
    for (int x = 0; x < kSize && x < static_cast<int>(line.size()); ++x) grid[y][x] = line[x];
  }
  std::getline(in, line);
  EXPECT_EQ(line.rfind("# wall  . floor  ^ trap", 0), 0U) << line;
  EXPECT_FALSE(std::getline(in, line)) << "text after the legend";
  return grid;
}

// The generation rules written out afresh: the 32-bit generator, two draws
// per attempt (x first), refused draws made again, then the fixed squares.
Grid reference_grid(std::uint32_t state) {
  zorka::testing::GeneratorOracle oracle{state};
  const auto roll = [&oracle](int n) { return oracle.roll(n); };
  Grid grid{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool ring = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      grid[y][x] = ring ? '#' : '.';
    }
  }
  const struct {
    char symbol;
    int count;
    int bound;
  } steps[] = {{'^', 40, 29}, {'*', 25, 29}, {'w', 30, 29}, {'a', 45, 29}, {'C', 1, 25}};
  for (const auto& step : steps) {
    for (int placed = 0; placed < step.count;) {
      const int x = roll(step.bound);
      const int y = roll(step.bound);
      if (grid[y][x] != '.') continue;
      grid[y][x] = step.symbol;
      ++placed;
    }
  }
  grid[4][1] = 'S';
  grid[28][28] = 'E';
  grid[15][15] = 'D';
  grid[28][27] = '#';
  grid[27][28] = '.';
  return grid;
}

TEST(MazeMap, EverySeedFollowsTheGenerationRules) {
  for (int seed = 0; seed < 256; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Grid grid = read_grid(maze_map(static_cast<std::uint8_t>(seed)), seed);

    std::array<int, 128> count{};
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const char c = grid[y][x];
        ++count[static_cast<unsigned char>(c) & 0x7F];
        const bool ring = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
        // The only walls are the ring and the one west of the exit.
        EXPECT_EQ(c == '#', ring || (x == 27 && y == 28)) << "cell (" << x << "," << y << ")";
        if (c == 'C') {
          EXPECT_LE(x, 25);
          EXPECT_LE(y, 25);
        }
      }
    }
    EXPECT_EQ(grid[4][1], 'S');
    EXPECT_EQ(grid[28][28], 'E');
    EXPECT_EQ(grid[15][15], 'D');
    EXPECT_EQ(grid[27][28], '.');  // the boss square, the exit's only way in
    EXPECT_EQ(count['S'], 1);
    EXPECT_EQ(count['D'], 1);
    EXPECT_EQ(count['E'], 1);
    EXPECT_LE(count['C'], 1);
    // A random item can only be lost under one of the five fixed squares.
    const int lost = (40 - count['^']) + (25 - count['*']) + (30 - count['w']) + (45 - count['a']) + (1 - count['C']);
    EXPECT_GE(lost, 0);
    EXPECT_LE(lost, 5);
    EXPECT_GE(count['^'], 35);
    EXPECT_EQ(count['#'] + count['.'] + count['^'] + count['*'] + count['w'] + count['a'] + count['C'] + 3, 900);

    EXPECT_EQ(grid, reference_grid(static_cast<std::uint32_t>(seed)));
  }
}

TEST(MazeMap, DifferentSeedsGiveDifferentMazes) {
  EXPECT_NE(maze_map(0).substr(7), maze_map(1).substr(7));
  EXPECT_EQ(maze_map(200), maze_map(200));
}

TEST(MazeMap, AllMapsMatchTheGoldenFile) {
  // The generator's output for every seed, frozen: any change to generation
  // or to the random generator shows here. Regenerate with
  // `zorka --maze all > tests/data/mazes.txt` only for an intended change.
  const std::filesystem::path golden = std::filesystem::path(__FILE__).parent_path() / "../data/mazes.txt";
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << golden;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = all_maze_maps();
  EXPECT_TRUE(text.str() == all) << "the mazes differ from " << golden;
  // 256 maps of 32 lines, blank lines between them.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 256 * 32 + 255);
}

}  // namespace
