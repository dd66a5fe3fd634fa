/*
 * Checks that decoding at an offset gives a character's byte length and code point, and length 0
 * for malformed bytes or an offset at the end.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesWellFormedCharactersAndRefusesTheRest) {
  const struct {
    // A std::string carries its size, so the row holding one NUL byte is not taken for empty text.
    std::string bytes;
    std::size_t length;  // 0: refused
    std::uint32_t code_point;
  } cases[] = {
      {"A", 1, 0x41},
      {std::string("\0", 1), 1, 0},
      {"\xc3\x97", 2, 0xD7},             // ×
      {"\xe3\x81\x82", 3, 0x3042},       // あ
      {"\xf0\x9f\x98\x80", 4, 0x1F600},  // four bytes
      {"\x80", 0, 0},                    // a continuation byte alone
      {"\xc0\xaf", 0, 0},                // overlong
      {"\xe0\x80\xaf", 0, 0},            // overlong
      {"\xed\xa0\x80", 0, 0},            // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},        // beyond U+10FFFF
      {"\xe3\x81", 0, 0},                // cut off
      {"\xe3\x41\x82", 0, 0},            // not a continuation
      {"\xff", 0, 0},
  };
  for (const auto& c : cases) {
    const zorka::utf8::Decoded d = zorka::utf8::decode_at(c.bytes, 0);
    EXPECT_EQ(d.length, c.length) << ::testing::PrintToString(c.bytes);
    // Refusal is told by length 0 alone: the code point is not compared then, so the zeros in
    // those rows promise nothing about it.
    if (c.length > 0) {
      EXPECT_EQ(d.code_point, c.code_point) << ::testing::PrintToString(c.bytes);
    }
  }
  EXPECT_EQ(zorka::utf8::decode_at("ab", 2).length, 0U) << "past the end";
  EXPECT_EQ(zorka::utf8::decode_at("a\xe3\x81\x82", 1).length, 3U) << "from an offset";
}

}  // namespace
