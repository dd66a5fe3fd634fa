/*
 * Checks the library's random numbers through roll, whose result is the draw modulo n plus one,
 * and through the 32-bit state behind it. Each test builds a fresh fixture, fixes the state from
 * the clock or with set_random_state, and then rolls, so the order of the rolls decides the values
 * expected. Where a particular draw is needed, state_before steps the generator back so that the
 * next roll lands on the chosen state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/generator_oracle.hpp"
#include "support/library_fixture.hpp"

using zorka::testing::LibraryFixture;

namespace {

// The draw r (0..32766) that roll(32767) turned into r + 1.
int draw(zorka::platform::Library& lib) { return lib.roll(32767) - 1; }

// The generator state whose next draw leaves the state `next`.
std::uint32_t state_before(std::uint32_t next) { return zorka::testing::GeneratorOracle::previous(next); }

}  // namespace

TEST(Chance, SeedingFromTheClocksLowEightBits) {
  for (const auto& [seconds, first_draw] : {std::pair{0, 38}, {1, 41}, {256, 38}, {257, 41}}) {
    LibraryFixture f;
    f.machine.clock.seconds = seconds;
    f.lib.seed_random();
    EXPECT_EQ(f.lib.random_state(), static_cast<std::uint32_t>(seconds & 0xFF));
    EXPECT_EQ(draw(f.lib), first_draw) << "clock at " << seconds;
  }
}

TEST(Chance, SeedOneGivesTheKnownSequence) {
  LibraryFixture f;
  f.lib.set_random_state(1);
  std::vector<int> draws(5);
  for (int& value : draws) value = draw(f.lib);
  EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

  // The state is put back so that the same draws are seen through a die: 41 % 6 and 18467 % 6 are
  // 5, 6334 % 6 is 4.
  f.lib.set_random_state(1);
  EXPECT_EQ(f.lib.roll(6), 6);
  EXPECT_EQ(f.lib.roll(6), 6);
  EXPECT_EQ(f.lib.roll(6), 5);
}

TEST(Chance, RollOfOneStillDrawsAndRefusedRollsDrawNothing) {
  LibraryFixture f;
  f.lib.set_random_state(1);
  EXPECT_EQ(f.lib.roll(1), 1);  // used up the draw 41
  EXPECT_EQ(f.lib.roll(0), -1);
  EXPECT_EQ(f.lib.roll(-3), -1);
  EXPECT_EQ(f.lib.roll(-32768), -1);
  EXPECT_EQ(f.lib.roll(6), 6);  // 18467
  EXPECT_EQ(f.lib.roll(6), 5);  // 6334
}

TEST(Chance, RollIsTheDrawModuloNPlusOne) {
  LibraryFixture f;
  // roll(32767) gives 1 both for the draw 0 and for the draw 32767.
  for (const std::uint32_t next : {0x00000000U, 0x7FFF0000U, 0xFFFF0000U, 0x0000FFFFU}) {
    f.lib.set_random_state(state_before(next));
    EXPECT_EQ(f.lib.roll(32767), 1) << std::hex << next;
    EXPECT_EQ(f.lib.random_state(), next);
  }
  f.lib.set_random_state(state_before(0x7FFE0000U));  // the draw 32766
  EXPECT_EQ(f.lib.roll(32767), 32767);
  // The draw 32767 is odd, so 32767 % 2 + 1 is 2.
  f.lib.set_random_state(state_before(0x7FFF0000U));
  EXPECT_EQ(f.lib.roll(2), 2);
}
