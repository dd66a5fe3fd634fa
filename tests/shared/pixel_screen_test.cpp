/*
 * Draws text screens into pixel images and compares them with pictures written out as strings. A
 * test writes escape sequences and characters to a TextScreen, passes it to render_screen with a
 * blink phase, and reads cells back through art, one colour number per pixel. Expected glyphs are
 * stored once in white and turned into other colours by recolored. Further tests cover the blink
 * clock, the conversion to RGB and RGBA bytes, and the font's glyph lookups.
 */
#include "frontend/shared/pixel_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/shared/font.hpp"
#include "text/sjis.hpp"

namespace zorka::shared {
namespace {

using machine::TextScreen;

// A blank screen with the cursor hidden, as the game keeps it.
TextScreen blank_screen() {
  TextScreen screen;
  // The cursor must be hidden because it draws a bar in its cell: after an "A" at (3,2) it would
  // stand at (4,2), which the tests expect to be blank.
  screen.write("\x1b*\x1b[>5h");
  return screen;
}

// Takes column and row counted from 0, column first, while the sequence wants them from 1 with the
// row first: (3,2) becomes ESC[3;4H.
std::string locate(int column, int row) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The sequences of set_color(mode, colour).
std::string color(int mode, int colour) {
  // Colour numbers have blue as bit 0, red as bit 1 and green as bit 2, but the escape digits have
  // the order red, green, blue, so the string maps one to the other: colour 6 (yellow) gives '3',
  // colour 1 (blue) gives '4'. The colour must be 0 to 7.
  const char digit = "04152637"[colour];
  // Mode 0 sets the foreground, mode 1 the background, which shows as black ink on coloured paper,
  // and mode 2 a blinking foreground.
  const std::string formats[] = {"[3", "[4", "[5;3"};
  // The leading ESC[m drops the attributes set before; without it a cell after a blinking one
  // would blink too. Mode 1 with colour 6 gives ESC[m ESC[43m.
  return std::string("\x1b[m\x1b") + formats[mode] + digit + "m";
}

// The pixels of `cells` cells from (column, row), one string per pixel row:
// the colour number of each pixel, '.' for black.
std::vector<std::string> art(const PixelScreen& image, int column, int row, int cells = 1) {
  std::vector<std::string> lines;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string line;
    for (int x = 0; x < cells * kCellWidth; ++x) {
      const int c = image.at(column * kCellWidth + x, row * kCellHeight + y);
      line += c == 0 ? '.' : static_cast<char>('0' + c);
    }
    lines.push_back(line);
  }
  return lines;
}

// The same picture in another colour: every '7' becomes `ink`, every '.'
// becomes `paper`.
std::vector<std::string> recolored(const std::vector<std::string>& picture, char ink, char paper) {
  std::vector<std::string> out = picture;
  for (std::string& line : out) {
    // Only '7' counts as ink, so the input must be one of the white pictures; one already
    // recoloured to '5' would come out as all paper.
    for (char& p : line) p = (p == '7') ? ink : paper;
  }
  return out;
}

const std::vector<std::string> kLetterA = {
    "........", "...7....", "...7....", "..7.7...", "..7.7...", "..7.7...", ".7...7..", ".7...7..",
    ".7...7..", ".77777..", "7.....7.", "7.....7.", "7.....7.", "7.....7.", "........", "........",
};

const std::vector<std::string> kWhiteSquare = {
    // "□", full width
    "................", ".77777777777777.", ".7............7.", ".7............7.",
    ".7............7.", ".7............7.", ".7............7.", ".7............7.",
    ".7............7.", ".7............7.", ".7............7.", ".7............7.",
    ".7............7.", ".7............7.", ".77777777777777.", "................",
};

const std::vector<std::string> kBlankCell(16, "........");

TEST(PixelScreen, TheSizeOfThePc98Screen) {
  EXPECT_EQ(kScreenWidth, 640);
  EXPECT_EQ(kScreenHeight, 400);
  const PixelScreen image = render_screen(blank_screen(), BlinkPhase::shown);
  EXPECT_EQ(image.pixels().size(), 640U * 400U);
  for (const std::uint8_t p : image.pixels()) ASSERT_EQ(p, 0);
}

TEST(PixelScreen, AHalfWidthCharacterFillsItsEightBySixteenCell) {
  TextScreen screen = blank_screen();
  screen.write(locate(3, 2) + "A");
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  EXPECT_EQ(art(image, 3, 2), kLetterA);
  EXPECT_EQ(art(image, 2, 2), kBlankCell);
  EXPECT_EQ(art(image, 4, 2), kBlankCell);
}

TEST(PixelScreen, AFullWidthCharacterSpansItsTwoCells) {
  TextScreen screen = blank_screen();
  screen.write(locate(10, 5) + std::string("□"_sj));
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  EXPECT_EQ(art(image, 10, 5, 2), kWhiteSquare);
  EXPECT_EQ(art(image, 9, 5), kBlankCell);
  EXPECT_EQ(art(image, 12, 5), kBlankCell);
}

TEST(PixelScreen, AFullWidthCharacterAtColumn78EndsAtTheRightEdge) {
  TextScreen screen = blank_screen();
  screen.write(locate(78, 7) + color(0, 5) + std::string("□"_sj));
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  EXPECT_EQ(art(image, 78, 7, 2), recolored(kWhiteSquare, '5', '.'));
  EXPECT_EQ(art(image, 77, 7), kBlankCell);
  EXPECT_EQ(art(image, 0, 8, 2), recolored(kWhiteSquare, '.', '.'));  // nothing spilled onto the next row
}

TEST(PixelScreen, EveryColourInEveryMode) {
  struct Expect {
    int mode;
    BlinkPhase phase;
    bool reverse;
    bool visible;
  };
  // The phase matters to mode 2 alone; modes 0 and 1 are listed in both phases to show that they
  // look the same in each.
  const Expect modes[] = {
      {0, BlinkPhase::shown, false, true}, {0, BlinkPhase::hidden, false, true}, {1, BlinkPhase::shown, true, true},
      {1, BlinkPhase::hidden, true, true}, {2, BlinkPhase::shown, false, true},  {2, BlinkPhase::hidden, false, false},
  };
  for (const Expect& m : modes) {
    for (int colour = 0; colour < 8; ++colour) {
      TextScreen screen = blank_screen();
      screen.write(locate(0, 0) + color(m.mode, colour) + "A" + std::string("□"_sj));
      const PixelScreen image = render_screen(screen, m.phase);
      const char c = static_cast<char>(colour == 0 ? '.' : '0' + colour);
      // Reversing puts the colour on the paper and leaves the ink black: mode 1 with colour 5
      // gives ink '.' and paper '5', while a hidden mode 2 gives '.' for both.
      const char ink = m.reverse ? '.' : (m.visible ? c : '.');
      const char paper = m.reverse ? c : '.';
      const std::string label = "mode " + std::to_string(m.mode) + " colour " + std::to_string(colour) +
                                (m.phase == BlinkPhase::shown ? " shown" : " hidden");
      EXPECT_EQ(art(image, 0, 0), recolored(kLetterA, ink, paper)) << label;
      EXPECT_EQ(art(image, 1, 0, 2), recolored(kWhiteSquare, ink, paper)) << label;
    }
  }
}

TEST(PixelScreen, AReversedSpaceIsASolidBlock) {
  TextScreen screen = blank_screen();
  screen.write(locate(0, 4) + color(1, 6) + "  ");
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  // A space has no ink, so the two reversed cells show paper alone: sixteen pixels of colour 6 in
  // every row.
  EXPECT_EQ(art(image, 0, 4, 2), std::vector<std::string>(16, "6666666666666666"));
  EXPECT_EQ(art(image, 2, 4), kBlankCell);
}

TEST(PixelScreen, BlinkPhaseFollowsTheClock) {
  EXPECT_EQ(blink_phase_at(0), BlinkPhase::shown);
  // The first half of each period is shown and the second hidden; the pairs around the middle and
  // the end pin both switches to the exact millisecond.
  EXPECT_EQ(blink_phase_at(kBlinkPeriodMs / 2 - 1), BlinkPhase::shown);
  EXPECT_EQ(blink_phase_at(kBlinkPeriodMs / 2), BlinkPhase::hidden);
  EXPECT_EQ(blink_phase_at(kBlinkPeriodMs - 1), BlinkPhase::hidden);
  EXPECT_EQ(blink_phase_at(kBlinkPeriodMs), BlinkPhase::shown);
  EXPECT_EQ(blink_phase_at(7 * kBlinkPeriodMs + kBlinkPeriodMs / 2), BlinkPhase::hidden);
  // Time before zero must continue the same cycle: -1 counts as kBlinkPeriodMs - 1. A plain %
  // would leave -1, which is below the half period and would read as shown.
  EXPECT_EQ(blink_phase_at(-1), BlinkPhase::hidden);
  // A CRT-like rate: between about one and three blinks a second.
  EXPECT_GE(kBlinkPeriodMs, 330);
  EXPECT_LE(kBlinkPeriodMs, 1100);
}

TEST(PixelScreen, OnlyBlinkingCellsChangeWithThePhase) {
  TextScreen screen = blank_screen();
  // Three neighbouring cells in one colour, steady, blinking and reversed, so that a phase leaking
  // from the middle cell would change one beside it.
  screen.write(locate(0, 0) + color(0, 2) + "A" + color(2, 2) + "A" + color(1, 2) + "A");
  const PixelScreen shown = render_screen(screen, BlinkPhase::shown);
  const PixelScreen hidden = render_screen(screen, BlinkPhase::hidden);
  EXPECT_EQ(art(shown, 0, 0), art(hidden, 0, 0));
  EXPECT_EQ(art(shown, 1, 0), recolored(kLetterA, '2', '.'));
  EXPECT_EQ(art(hidden, 1, 0), kBlankCell);
  EXPECT_EQ(art(shown, 2, 0), art(hidden, 2, 0));
}

TEST(PixelScreen, TheCursorIsABarAtTheBottomOfItsCellOnlyWhileShown) {
  TextScreen screen = blank_screen();
  screen.write(locate(0, 9) + color(1, 6) + "A" + locate(5, 9) + "\x1b[>5l");
  std::vector<std::string> bar = kBlankCell;
  bar[14] = bar[15] = "77777777";
  EXPECT_EQ(art(render_screen(screen, BlinkPhase::shown), 5, 9), bar);
  // The bar is the complement of the cell beneath: blue over yellow.
  screen.write(locate(0, 9));
  std::vector<std::string> over = recolored(kLetterA, '.', '6');
  // The last two rows of the "A" hold no ink, so the bar lies wholly on yellow paper and comes out
  // as 7 - 6 = 1, blue.
  over[14] = over[15] = "11111111";
  EXPECT_EQ(art(render_screen(screen, BlinkPhase::shown), 0, 9), over);
  screen.write("\x1b[>5h");
  EXPECT_EQ(art(render_screen(screen, BlinkPhase::shown), 0, 9), recolored(kLetterA, '.', '6'));
}

TEST(PixelScreen, ACharacterTheFontLacksShowsTheReplacementMark) {
  std::vector<std::string> half = kBlankCell;
  std::vector<std::string> full(16, "................");
  // The mark is two horizontal bars of three rows each, six pixels wide in a single cell and
  // thirteen in a double one.
  for (const int r : {3, 4, 5, 10, 11, 12}) {
    half[r] = ".777777.";
    full[r] = "..7777777777777.";
  }
  TextScreen screen = blank_screen();
  // 80h is no character; 81h 20h is no valid pair (the space then follows);
  // 8740h is a valid NEC pair that the JIS X 0208 font does not have.
  screen.write(locate(0, 1) + "\x80" + locate(0, 2) + "\x81 " + locate(0, 3) + "\x87\x40");
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  EXPECT_EQ(art(image, 0, 1), half);
  EXPECT_EQ(art(image, 0, 2, 2), full);
  EXPECT_EQ(art(image, 2, 2), kBlankCell);
  EXPECT_EQ(art(image, 0, 3, 2), full);
}

TEST(PixelScreen, TheHiddenFunctionRowIsAnOrdinaryTextRow) {
  TextScreen screen = blank_screen();
  screen.write("\x1b[>1h" + locate(0, 24) + "A");
  EXPECT_EQ(art(render_screen(screen, BlinkPhase::shown), 0, 24), kLetterA);
  screen.write("\x1b[>1l");  // shown again: the console's own row, blank here
  EXPECT_EQ(art(render_screen(screen, BlinkPhase::shown), 0, 24), kBlankCell);
}

TEST(PixelScreen, RgbBytesUseTheEightDigitalColours) {
  TextScreen screen = blank_screen();
  std::string band = locate(0, 0);
  for (int colour = 0; colour < 8; ++colour) band += color(1, colour) + " ";
  screen.write(band);
  const PixelScreen image = render_screen(screen, BlinkPhase::shown);
  const std::vector<std::uint8_t> rgb = to_rgb(image);
  const std::vector<std::uint8_t> rgba = to_rgba(image);
  ASSERT_EQ(rgb.size(), 640U * 400U * 3U);
  ASSERT_EQ(rgba.size(), 640U * 400U * 4U);
  const std::uint8_t expected[8][3] = {{0, 0, 0},   {0, 0, 255},   {255, 0, 0},   {255, 0, 255},
                                       {0, 255, 0}, {0, 255, 255}, {255, 255, 0}, {255, 255, 255}};
  for (int colour = 0; colour < 8; ++colour) {
    // Pixel row 0 makes the index equal to x: colour 2 samples pixel 19, at bytes 57 to 59 of the
    // RGB data and 76 to 79 of the RGBA data.
    const std::size_t pixel = static_cast<std::size_t>(colour) * kCellWidth + 3;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(rgb[pixel * 3 + k], expected[colour][k]) << colour;
      EXPECT_EQ(rgba[pixel * 4 + k], expected[colour][k]) << colour;
    }
    EXPECT_EQ(rgba[pixel * 4 + 3], 255);
  }
}

TEST(Font, EveryJisX0208CharacterHasAGlyph) {
  // Rows 1 to 8 and 16 to 84 of JIS X 0208 (leads 81h-84h, 88h-EAh); the
  // NEC and IBM extensions are not in the font.
  int found = 0;
  for (int lead = 0x81; lead <= 0xEA; ++lead) {
    // Leads A0h to DFh are skipped because Shift-JIS uses A1h to DFh for single-byte katakana.
    if ((lead >= 0x85 && lead <= 0x87) || (lead >= 0xA0 && lead <= 0xDF)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const auto l = static_cast<std::uint8_t>(lead);
      const auto t = static_cast<std::uint8_t>(trail);
      if (!sjis::is_trail_byte(t) || sjis::decode_pair(l, t) == 0) continue;
      EXPECT_TRUE(full_width_glyph(static_cast<std::uint16_t>(lead << 8 | trail)).has_value())
          << std::hex << lead << trail;
      ++found;
    }
  }
  // Guards against a loop that checks nothing: if decode_pair rejected every pair, no expectation
  // above would run. JIS X 0208 has a little under 6,900 characters.
  EXPECT_GT(found, 6800);
  for (int code = 0x20; code <= 0x7E; ++code) EXPECT_TRUE(half_width_glyph(static_cast<std::uint8_t>(code))) << code;
  for (int code = 0xA1; code <= 0xDF; ++code) EXPECT_TRUE(half_width_glyph(static_cast<std::uint8_t>(code))) << code;
  EXPECT_FALSE(full_width_glyph(0x8740));
  EXPECT_FALSE(half_width_glyph(0x80));
}

TEST(Font, GlyphsSitAtTheirShiftJisCodes) {
  // "一" is one horizontal stroke: all its ink in two adjacent rows.
  const GlyphRows one = full_width_glyph(0x88EA).value();
  int inked = 0;
  for (const std::uint16_t row : one) inked += row != 0 ? 1 : 0;
  EXPECT_EQ(inked, 2);
  // The full-width space is blank; half-width katakana "ｱ" is not.
  const GlyphRows space = full_width_glyph(0x8140).value();
  for (const std::uint16_t row : space) EXPECT_EQ(row, 0);
  const GlyphRows a = half_width_glyph(0xB1).value();
  int bits = 0;
  for (const std::uint16_t row : a) {
    // The eight pixels sit in the high byte of the 16-bit row, so the low byte must be empty.
    EXPECT_EQ(row & 0xFF, 0);  // half-width glyphs are eight pixels wide
    bits += row != 0 ? 1 : 0;
  }
  EXPECT_GT(bits, 8);
}

}  // namespace
}  // namespace zorka::shared
