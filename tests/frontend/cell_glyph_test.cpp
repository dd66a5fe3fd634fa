/*
 * Checks how a screen cell becomes the wide character a terminal draws: the glyph plus an optional
 * padding blank has to fill exactly the columns the cell owns, two for the left half of a pair and
 * one for a single byte. A flag for terminals that draw ambiguous characters wide changes the
 * padding. Separate checks decide from byte, colour and mode whether a cell shows anything.
 */
#include "frontend/terminal/cell_glyph.hpp"

#include <gtest/gtest.h>

#include <clocale>

#include "frontend/terminal/utf8_locale.hpp"
#include "text/sjis.hpp"

using namespace zorka;
using machine::Cell;
using terminal::glyph_for;

namespace {
Cell single(std::uint8_t byte) { return Cell{byte, 0, Cell::Part::single, {}}; }
// Reads the first two bytes without a length check, so the view must hold at least one double-byte
// character.
Cell pair(std::string_view sjis) {
  return Cell{static_cast<std::uint8_t>(sjis[0]), static_cast<std::uint8_t>(sjis[1]), Cell::Part::left, {}};
}

class CellGlyph : public ::testing::Test {
 protected:
  // wcwidth depends on the locale: in the plain C locale it can give -1 for these characters, and
  // the column sums would not add up.
  void SetUp() override { terminal::use_utf8_locale(); }
};
}  // namespace

TEST_F(CellGlyph, DoubleByteCharactersAlwaysCoverTwoColumns) {
  struct Case {
    std::string_view sjis;
    wchar_t shown;
    bool pad;
  };
  const Case cases[] = {
      {"気"_sj, L'気', false},    {"〜"_sj, 0x301C, false}, {"　"_sj, 0x3000, false},
      {"×"_sj, L'×', true},  // drawn narrow by terminals: a blank follows
      {"…"_sj, L'…', true},       {"─"_sj, L'─', true},     {"−"_sj, 0xFF0D, false},  // has a full-width form
      {"\x81\x20", 0xFFFD, true},                                                     // an invalid pair
  };
  for (const Case& c : cases) {
    // For 気 the sum below is 2 + 0; for ×, which is one column wide, the pad makes it 1 + 1.
    const auto glyph = glyph_for(pair(c.sjis));
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->ch, c.shown) << sjis::to_utf8(c.sjis);
    EXPECT_EQ(glyph->pad, c.pad) << sjis::to_utf8(c.sjis);
    // Whatever is drawn, the two columns are filled exactly.
    EXPECT_EQ(::wcwidth(glyph->ch) + (glyph->pad ? 1 : 0), 2) << sjis::to_utf8(c.sjis);
  }
  Cell right = pair("気"_sj);
  right.part = Cell::Part::right;
  EXPECT_FALSE(glyph_for(right)) << "the left half covers the right";
}

TEST_F(CellGlyph, OnATerminalThatDrawsAmbiguousWidthsWideNothingIsPadded) {
  for (const std::string_view text : {"×"_sj, "…"_sj, "─"_sj}) {
    // With true the terminal is taken to draw these in two columns by itself. A pad would make
    // that three and push the rest of the row aside, so drawn_wide is set in its place.
    const auto glyph = glyph_for(pair(text), true);
    ASSERT_TRUE(glyph);
    EXPECT_FALSE(glyph->pad) << sjis::to_utf8(text);
    EXPECT_TRUE(glyph->drawn_wide) << sjis::to_utf8(text);
  }
  for (const std::string_view text : {"気"_sj, "−"_sj}) {
    const auto glyph = glyph_for(pair(text), true);
    EXPECT_FALSE(glyph->pad || glyph->drawn_wide) << "wide anyway: " << sjis::to_utf8(text);
  }
  EXPECT_FALSE(glyph_for(single('A'), true)->drawn_wide);
}

TEST_F(CellGlyph, SingleBytesCoverOneColumn) {
  EXPECT_EQ(glyph_for(single('A'))->ch, L'A');
  EXPECT_EQ(glyph_for(single(0xB1))->ch, 0xFF71);  // half-width katakana ｱ
  EXPECT_EQ(glyph_for(single(0x07))->ch, L' ');    // control characters show nothing
  EXPECT_EQ(glyph_for(single(0x80))->ch, 0xFFFD);
  for (const std::uint8_t b : {std::uint8_t{'A'}, std::uint8_t{0xB1}, std::uint8_t{0x80}}) {
    EXPECT_FALSE(glyph_for(single(b))->pad);
    EXPECT_EQ(::wcwidth(glyph_for(single(b))->ch), 1);
  }
}

TEST(CellVisibility, BlackAndBlanksShowNothing) {
  using machine::Mode;
  // Colour 0 hides a cell even in reverse, where a blank of another colour shows as a filled
  // block.
  const auto cell = [](std::uint8_t byte, std::uint8_t color, Mode mode) {
    return Cell{byte, 0, Cell::Part::single, {color, mode}};
  };
  EXPECT_TRUE(terminal::shows_something(cell('x', 7, Mode::plain)));
  EXPECT_TRUE(terminal::shows_something(cell(' ', 6, Mode::reverse)));  // a filled cell
  EXPECT_FALSE(terminal::shows_something(cell(' ', 7, Mode::plain)));
  EXPECT_FALSE(terminal::shows_something(cell(' ', 7, Mode::blink)));
  EXPECT_FALSE(terminal::shows_something(cell('x', 0, Mode::plain)));
  EXPECT_FALSE(terminal::shows_something(cell(' ', 0, Mode::reverse)));
}
