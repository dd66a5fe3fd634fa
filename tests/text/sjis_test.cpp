/*
 * Pins the Shift-JIS conversion both ways: literals to exact bytes, and bytes back to UTF-8.
 */
#include "text/sjis.hpp"

#include <gtest/gtest.h>

using namespace zorka;

TEST(Sjis, LiteralsBecomeShiftJisBytes) {
  EXPECT_EQ("ばいばいき〜ん！"_sj,
            std::string_view("\x82\xce\x82\xa2\x82\xce\x82\xa2\x82\xab\x81\x60\x82\xf1\x81\x49"));
  // The half-width dot takes one byte, 0xA5, so three characters make four bytes.
  EXPECT_EQ("8･北"_sj, std::string_view("8\xa5\x96\x6b"));
  EXPECT_EQ("自×党"_sj, std::string_view("\x8e\xa9\x81\x7e\x93\x7d"));
  EXPECT_EQ("素手　　　　　　　　"_sj.size(), 20U);
}

TEST(Sjis, DecodesBackToUtf8) {
  EXPECT_EQ(sjis::to_utf8("気ち×い科学者 …〜"_sj), "気ち×い科学者 …〜");
  EXPECT_EQ(sjis::to_utf8("\x81"), "\xEF\xBF\xBD");  // a lone lead byte
}
