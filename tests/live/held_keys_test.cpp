/*
 * Drives the held-key timer with made-up time points, so no test sleeps. Calls to press,
 * prompt_took, release and expire change the key bits of the Keyboard passed in, and the tests
 * read those bits back. Time moves only through the time points handed over: a hold that has run
 * out ends when expire is called with a late enough time, and next_expiry tells when that call is
 * due.
 */
#include "frontend/live/held_keys.hpp"

#include <gtest/gtest.h>

using zorka::live::HeldKeys;
using zorka::machine::Keyboard;
using zorka::machine::kScanSpace;

namespace {
// Eight keys share a group: SPACE is scan code 0x34, or 52, so 52 / 8 gives group 6 and the
// remainder 4 gives the bit 1 << 4 = 0x10.
constexpr int kSpaceGroup = kScanSpace / 8;
constexpr std::uint8_t kSpaceBit = 0x10;

// A keyboard and its held keys, a hundred seconds into the run.
struct HeldKeysTest : ::testing::Test {
  Keyboard keyboard;
  HeldKeys held;
  const HeldKeys::Clock::time_point t0 = HeldKeys::Clock::time_point{} + std::chrono::seconds(100);
};
}  // namespace

TEST_F(HeldKeysTest, PressHoldsTheKeyForAMoment) {
  EXPECT_FALSE(held.next_expiry());
  held.press(keyboard, kScanSpace, t0);
  EXPECT_EQ(keyboard.sense(kSpaceGroup), kSpaceBit);
  EXPECT_EQ(keyboard.sense(kSpaceGroup), kSpaceBit) << "still held: several prompts may see it";
  ASSERT_TRUE(held.next_expiry());
  EXPECT_EQ(*held.next_expiry(), t0 + HeldKeys::kHoldTime);

  // The limit is inclusive: one millisecond early the key is still down, at exactly kHoldTime it
  // goes up.
  held.expire(keyboard, t0 + HeldKeys::kHoldTime - std::chrono::milliseconds(1));
  EXPECT_EQ(keyboard.peek(kSpaceGroup), kSpaceBit);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
  EXPECT_FALSE(held.next_expiry());
}

TEST_F(HeldKeysTest, AutoRepeatKeepsTheKeyDownAndReleaseEndsIt) {
  held.press(keyboard, kScanSpace, t0);
  // This repeat moves the expiry to t0 + 2 * kHoldTime - 10 ms, so the expire call at the first
  // press's limit must leave the key down.
  const auto repeat = t0 + HeldKeys::kHoldTime - std::chrono::milliseconds(10);
  held.press(keyboard, kScanSpace, repeat);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), kSpaceBit);
  held.release(keyboard, kScanSpace);
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
  EXPECT_FALSE(held.next_expiry());
}

TEST_F(HeldKeysTest, EarliestExpiryOfSeveralKeys) {
  // The later time is pressed first, so an answer taken from insertion order would fail.
  held.press(keyboard, 0x1C, t0 + std::chrono::milliseconds(50));
  held.press(keyboard, kScanSpace, t0);
  held.press(keyboard, -1, t0 - std::chrono::seconds(1));  // no such key: ignored
  EXPECT_EQ(*held.next_expiry(), t0 + HeldKeys::kHoldTime);
  held.expire(keyboard, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(keyboard.peek(3), 0x10) << "RETURN is still down";
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
}

TEST(HeldKeys, APressAPromptTookIsUsedUp) {
  const auto t0 = HeldKeys::Clock::time_point{} + std::chrono::seconds(100);
  const auto ms = [](int n) { return std::chrono::milliseconds(n); };
  // No release to come: up at once, down again only at the next press.
  Keyboard keyboard;
  HeldKeys held;
  held.press(keyboard, kScanSpace, t0);
  held.prompt_took(keyboard, kScanSpace, t0 + ms(5));
  EXPECT_EQ(keyboard.peek(kSpaceGroup), 0);
  EXPECT_FALSE(held.next_expiry());
  held.press(keyboard, kScanSpace, t0 + ms(500));  // the first auto-repeat
  EXPECT_EQ(keyboard.peek(kSpaceGroup), kSpaceBit);

  // A release to come: a tap so far, up until a tap's length has passed;
  // then, with no release, really held.
  Keyboard exact;
  HeldKeys exact_held;
  // The last argument says that a release will follow, which lets a prompt's use of the key be
  // told from a long hold.
  exact_held.press(exact, kScanSpace, t0, true);
  exact_held.prompt_took(exact, kScanSpace, t0 + ms(5));
  EXPECT_EQ(exact.peek(kSpaceGroup), 0);
  ASSERT_TRUE(exact_held.next_expiry());
  EXPECT_EQ(*exact_held.next_expiry(), t0 + HeldKeys::kHoldTime);
  exact_held.expire(exact, t0 + HeldKeys::kHoldTime);
  EXPECT_EQ(exact.peek(kSpaceGroup), kSpaceBit);
  exact_held.prompt_took(exact, kScanSpace, t0 + ms(200));
  exact_held.expire(exact, t0 + std::chrono::seconds(10));
  EXPECT_EQ(exact.peek(kSpaceGroup), kSpaceBit) << "held keys stay down through prompts";
  exact_held.release(exact, kScanSpace);
  EXPECT_EQ(exact.peek(kSpaceGroup), 0);

  // Released within a tap's length: up, and it stays up.
  exact_held.press(exact, kScanSpace, t0, true);
  exact_held.prompt_took(exact, kScanSpace, t0 + ms(5));
  // The release also cancels the pending return to down, so the late expire call finds nothing to
  // bring back.
  exact_held.release(exact, kScanSpace);
  exact_held.expire(exact, t0 + std::chrono::seconds(1));
  EXPECT_EQ(exact.peek(kSpaceGroup), 0);
  EXPECT_FALSE(exact_held.next_expiry());
}
