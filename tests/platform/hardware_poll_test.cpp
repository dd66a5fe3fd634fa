/*
 * Checks keyboard polling, the clock class and the two small number helpers. Polling has to sync
 * the driver for new keys but never call its wait, and it returns 0 when no key is there.
 */
#include <vector>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using platform::HardwareServices;

using PollTest = HardwareFixture;

TEST_F(PollTest, PollTakesAKeyThatHasArrivedWithoutWaiting) {
  std::vector<std::uint8_t> taken;
  // The hook records each key as it is taken, so polls that find nothing must add no entry to the
  // list.
  lib.on_key_taken = [&](std::uint8_t key) { taken.push_back(key); };
  EXPECT_EQ(hw.poll_key(), 0) << "nothing waits";
  driver.pending = {'a', 0xE9};
  EXPECT_EQ(hw.poll_key(), 'a') << "a key the frontend delivers at the poll";
  // Both keys arrived in one sync, so the second must have stayed in the keyboard after the first
  // was taken.
  EXPECT_EQ(hw.poll_key(), 0xE9) << "the type-ahead is not flushed";
  EXPECT_EQ(hw.poll_key(), 0);
  EXPECT_EQ(driver.waits, 0);
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{'a', 0xE9}));
}

TEST_F(PollTest, AWaitingCharacterZeroLooksLikeNone) {
  machine.keyboard.type(0);
  machine.keyboard.type('x');
  // The stored 0 is taken by this poll, or the next one could not reach the 'x'.
  EXPECT_EQ(hw.poll_key(), 0);
  EXPECT_EQ(hw.poll_key(), 'x');
}

TEST_F(PollTest, ClockClassIsTheMachinesSetting) {
  EXPECT_EQ(hw.clock_class(), 1);
  for (int c = 1; c <= 4; ++c) {
    // The setting is changed after the services were built, so the answer has to be read afresh at
    // each call.
    machine.clock_class = c;
    EXPECT_EQ(hw.clock_class(), c);
  }
}

TEST(SmallHelpers, SignAndSwap) {
  // -32768 has no positive counterpart in 16 bits.
  const std::pair<std::int16_t, std::int16_t> signs[] = {{-32768, -1}, {-1, -1}, {0, 0}, {1, 1}, {32767, 1}};
  for (const auto& [n, s] : signs) EXPECT_EQ(HardwareServices::sign(n), s) << n;
  std::int16_t a = -32768;
  std::int16_t b = 7;
  HardwareServices::swap(a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -32768);
  // Swapping a variable with itself must keep its value.
  HardwareServices::swap(a, a);
  EXPECT_EQ(a, 7);
}

}  // namespace
}  // namespace zorka::testing
