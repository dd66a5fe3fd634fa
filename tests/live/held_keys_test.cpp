#include "frontend/live/held_keys.hpp"

#include <gtest/gtest.h>

using zorka::live::HeldKeys;
using zorka::machine::Keyboard;
using zorka::machine::kScanSpace;

namespace {
constexpr int kSpaceGroup = kScanSpace / 8;
constexpr std::uint8_t kSpaceBit = 0x10;
}  // namespace

TEST(HeldKeys, PressHoldsTheKeyForAMoment) {
  Keyboard keyboard;
  HeldKeys held;
  const auto t0 = HeldKeys::Clock::time_point{} + std::chrono::seconds(100);
  EXPECT_FALSE(held.next_expiry());
  held.press(keyboard, kScanSpace, t0);
  EXPECT_EQ(keyboard.sense(kSpaceGroup), kSpaceBit);
  EXPECT_EQ(keyboard.sense(kSpaceGroup), kSpaceBit) << "still held: several prompts may see it";
  ASSERT_TRUE(held.next_expiry());
  EXPECT_EQ(*held.next_expiry(), t0 + HeldKeys::kHoldTime);

  held.expire(keyboard, t0 + HeldKeys::kHoldTime - std::chrono::milliseconds(1));
  EXPECT_EQ(keyboard.peek(kSpaceGroup), kSpaceBit);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
  EXPECT_FALSE(held.next_expiry());
}

TEST(HeldKeys, AutoRepeatKeepsTheKeyDownAndReleaseEndsIt) {
  Keyboard keyboard;
  HeldKeys held;
  const auto t0 = HeldKeys::Clock::time_point{} + std::chrono::seconds(100);
  held.press(keyboard, kScanSpace, t0);
  const auto repeat = t0 + HeldKeys::kHoldTime - std::chrono::milliseconds(10);
  held.press(keyboard, kScanSpace, repeat);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), kSpaceBit);
  held.release(keyboard, kScanSpace);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
  EXPECT_FALSE(held.next_expiry());
}

TEST(HeldKeys, EarliestExpiryOfSeveralKeys) {
  Keyboard keyboard;
  HeldKeys held;
  const auto t0 = HeldKeys::Clock::time_point{} + std::chrono::seconds(100);
  held.press(keyboard, 0x1C, t0 + std::chrono::milliseconds(50));
  held.press(keyboard, kScanSpace, t0);
  held.press(keyboard, -1, t0 - std::chrono::seconds(1));  // no such key: ignored
  EXPECT_EQ(*held.next_expiry(), t0 + HeldKeys::kHoldTime);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(3), 0x10) << "RETURN is still down";
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
}
