/*
 * Checks that queued keys reach read_key and that take_stream empties the stream it returns.
 */
#include <gtest/gtest.h>

#include "game/game_harness.hpp"

using zorka::testing::GameHarness;

TEST(GameHarness, CollectsTheStreamAndFeedsKeys) {
  GameHarness h;
  h.keys("x");
  EXPECT_EQ(h.lib.read_key(), 'x');
  h.lib.locate(6, 23);
  EXPECT_EQ(h.take_stream(), "\x1b[24;7H");
  EXPECT_TRUE(h.take_stream().empty());
}
