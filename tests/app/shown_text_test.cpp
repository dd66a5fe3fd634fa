/*
 * Pins down how an argument is made fit to print: control bytes and malformed UTF-8 come out as
 * visible escapes, while well-formed text passes unchanged. The first test compares whole strings;
 * the second measures the cut at kShownArgumentBytes on narrow, wide and escaped input, where the
 * limit counts output bytes.
 */
#include "app/files/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorka::app::kShownArgumentBytes;
using zorka::app::shown;

TEST(ShownText, ControlCharactersAreEscapedAndPrintableTextKept) {
  const struct {
    std::string text;
    std::string shows;
  } cases[] = {
      {"game.zrk", "game.zrk"},
      {"ゲーム.zrk", "ゲーム.zrk"},  // UTF-8 file names stay readable
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x1b]0;title\x07", "\\e]0;title\\x07"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // a C1 control (CSI) in UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                         // the same, raw
      {"\xe3\x81", "\\xe3\\x81"},           // half a character
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.shows) << c.text;
}

TEST(ShownText, ALongArgumentIsCutWithoutSplittingACharacter) {
  EXPECT_EQ(shown(std::string(kShownArgumentBytes, 'a')), std::string(kShownArgumentBytes, 'a'));
  EXPECT_EQ(shown(std::string(100000, 'a')), std::string(kShownArgumentBytes, 'a') + "...");
  // 語 takes three bytes, so the byte limit may fall inside a character. The cut then has to come
  // out shorter, which is why the size is only bounded from above.
  std::string wide;
  while (wide.size() < 2 * kShownArgumentBytes) wide += "語";
  const std::string cut = shown(wide);
  ASSERT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_LE(cut.size(), kShownArgumentBytes + 3);
  EXPECT_EQ((cut.size() - 3) % 3, 0U);                                            // whole characters only
  EXPECT_EQ(shown(std::string(100000, '\x1b')).size(), kShownArgumentBytes + 3);  // "\e" pairs, then "..."
}

}  // namespace
