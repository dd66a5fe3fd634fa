/*
 * Polls for keys through a driver that hands over its queue at a sync, and checks that a poll
 * returns at once, with 0 when no key is there.
 */
#include <vector>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using platform::HardwareServices;

using PollTest = HardwareFixture;

TEST_F(PollTest, PollTakesAKeyThatHasArrivedWithoutWaiting) {
  std::vector<std::uint8_t> taken;
  lib.on_key_taken = [&](std::uint8_t key) { taken.push_back(key); };
  EXPECT_EQ(hw.poll_key(), 0) << "nothing waits";
  // These keys are in the driver's queue and not yet in the keyboard, so the poll has to sync to
  // see them.
  driver.pending = {'a', 0xE9};
  EXPECT_EQ(hw.poll_key(), 'a') << "a key the frontend delivers at the poll";
  EXPECT_EQ(hw.poll_key(), 0xE9) << "the type-ahead is not flushed";
  EXPECT_EQ(hw.poll_key(), 0);
  EXPECT_EQ(driver.waits, 0);
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{'a', 0xE9}));
}

TEST_F(PollTest, AWaitingCharacterZeroLooksLikeNone) {
  machine.keyboard.type(0);
  machine.keyboard.type('x');
  // This 0 is the typed character itself: it is used up, and the next poll gets the 'x'.
  EXPECT_EQ(hw.poll_key(), 0);
  EXPECT_EQ(hw.poll_key(), 'x');
}

}  // namespace
}  // namespace zorka::testing
