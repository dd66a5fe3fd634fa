/*
 * Checks the two separate sides of the keyboard: a queue of typed characters, and a matrix of keys
 * that are down, read by group. A scan code's group is the code divided by 8 and its bit is the
 * remainder. Sensing a group can end a tap, while peeking leaves the state as it was.
 */
#include "machine/keyboard.hpp"

#include <gtest/gtest.h>

using zorka::machine::Keyboard;
using zorka::machine::scan_code_for;

TEST(Keyboard, TypeAheadIsFirstInFirstOut) {
  Keyboard keyboard;
  keyboard.type('a');
  // A byte above 0x7F must come back unchanged, neither sign-extended nor taken for an empty
  // queue.
  keyboard.type(0xFF);
  ASSERT_EQ(keyboard.waiting(), 2U);
  EXPECT_EQ(keyboard.take_char(), 'a');
  EXPECT_EQ(keyboard.take_char(), 0xFF);
  EXPECT_FALSE(keyboard.has_char());
  keyboard.type('b');
  keyboard.flush();
  EXPECT_FALSE(keyboard.has_char());
}

TEST(Keyboard, ScanCodesOfThePromptKeysAndTheirGroups) {
  EXPECT_EQ(scan_code_for(' '), 0x34);   // group 6, bit 4
  EXPECT_EQ(scan_code_for('\r'), 0x1C);  // group 3, bit 4
  EXPECT_EQ(scan_code_for('\n'), 0x1C);
  // The other keys of group 6 (30h..37h) and group 3 (18h..1Fh).
  EXPECT_EQ(scan_code_for(','), 0x30);
  EXPECT_EQ(scan_code_for('_'), 0x33);
  EXPECT_EQ(scan_code_for('o'), 0x18);
  EXPECT_EQ(scan_code_for('D'), 0x1F);
  EXPECT_EQ(scan_code_for('1'), 0x01);
  EXPECT_EQ(scan_code_for(0x03), scan_code_for('c'));  // CTRL+C is the C key
  // A byte with no key gives -1, which press accepts and ignores.
  EXPECT_EQ(scan_code_for(0xA0), -1);
}

TEST(Keyboard, HeldKeysStayDownUntilReleased) {
  Keyboard keyboard;
  keyboard.press(0x34);
  keyboard.press(0x30);
  // Keys of one group add up: bit 4 for 0x34 and bit 0 for 0x30 give 0x10 | 0x01.
  EXPECT_EQ(keyboard.sense(6), 0x11);
  EXPECT_EQ(keyboard.sense(6), 0x11);
  keyboard.release(0x30);
  EXPECT_EQ(keyboard.sense(6), 0x10);
  EXPECT_EQ(keyboard.sense(3), 0x00);
  keyboard.release_all();
  EXPECT_EQ(keyboard.sense(6), 0x00);
  keyboard.press(-1);
  // Sixteen groups of eight keys make 0 to 127 the valid codes, so 128 is the first one past the
  // end.
  keyboard.press(128);
  for (int group = 0; group < 16; ++group) EXPECT_EQ(keyboard.peek(group), 0) << "group " << group;
  EXPECT_EQ(keyboard.sense(16), 0);
  EXPECT_EQ(keyboard.sense(-1), 0);
}

TEST(Keyboard, ATapIsSeenByTheNextSenseOnly) {
  Keyboard keyboard;
  keyboard.tap(0x1C);
  EXPECT_EQ(keyboard.peek(3), 0x10);  // peeking ends nothing
  EXPECT_EQ(keyboard.sense(3), 0x10);
  EXPECT_EQ(keyboard.sense(3), 0x00);
  // A tap that a poll of another group missed is not kept for later.
  keyboard.tap(0x1C);
  EXPECT_EQ(keyboard.sense(6), 0x00);
  EXPECT_EQ(keyboard.sense(3), 0x00);
}
