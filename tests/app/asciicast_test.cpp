/*
 * Checks that what the painter sends makes a terminal show the text screen, and that text for an
 * asciicast recording becomes valid JSON. Random console streams are written to a screen, the
 * painter turns that screen into escape sequences, and a model terminal fed with nothing else is
 * compared cell by cell. Screen, painter and terminal live on from step to step, since an update
 * builds on what was painted before. Exact byte strings then pin down how little is sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/asciicast/asciicast_writer.hpp"
#include "frontend/shared/ansi_screen_painter.hpp"
#include "machine/text_screen.hpp"
#include "support/ansi_terminal_model.hpp"
#include "text/sjis.hpp"

namespace {

using zorka::machine::Cell;
using zorka::machine::TextScreen;
using zorka::shared::AnsiScreenPainter;
using zorka::testing::AnsiTerminalModel;
using namespace zorka;

// The screen's colour bits stand in another order than ANSI's, where 1 is red, 2 green and 4 blue:
// bit 2 becomes 1, bit 4 becomes 2 and bit 1 becomes 4. Colour 6 gives digit 3, and colour 1 gives
// 4.
int ansi_digit(std::uint8_t color) { return ((color & 2) ? 1 : 0) | ((color & 4) ? 2 : 0) | ((color & 1) ? 4 : 0); }

// Every cell of the terminal shows what the text screen holds.
void expect_same(const TextScreen& screen, const AnsiTerminalModel& terminal, const std::string& where) {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const Cell& cell = screen.at(column, row);
      const AnsiTerminalModel::Cell& shown = terminal.at(column, row);
      std::uint32_t cp = cell.code_point() < 0x20 ? ' ' : cell.code_point();
      const bool right = cell.part == Cell::Part::right;
      // A single byte with no character shows as '?' (the replacement
      // character might be drawn two columns wide).
      if (cell.part == Cell::Part::single && cp > 0x7E && !(cp >= 0xFF61 && cp <= 0xFF9F)) cp = '?';
      // The right half of a character drawn narrow shows as a blank.
      ASSERT_TRUE(right ? (shown.continuation || shown.ch == ' ') : !shown.continuation)
          << where << " at " << column << "," << row << "\n screen:   '" << screen.row_text(row) << "'\n terminal: '"
          << terminal.row_text(row) << "'";
      if (!right) {
        ASSERT_EQ(shown.ch, cp) << where << " at " << column << "," << row;
      }
      ASSERT_EQ(shown.fg, ansi_digit(cell.attr.color)) << where << " at " << column << "," << row;
      ASSERT_EQ(shown.reverse, cell.attr.mode == machine::Mode::reverse) << where;
      ASSERT_EQ(shown.blink, cell.attr.mode == machine::Mode::blink) << where;
    }
  }
  ASSERT_EQ(terminal.cursor_visible(), screen.cursor_visible()) << where;
  // A hidden cursor may stand elsewhere in the terminal, so its position counts only while it can
  // be seen.
  if (screen.cursor_visible()) {
    ASSERT_EQ(terminal.cursor_column(), screen.cursor_column()) << where;
    ASSERT_EQ(terminal.cursor_row(), screen.cursor_row()) << where;
  }
}

// Console streams of random text (wide, ambiguous, half-width, invalid),
// colours, positions and clears.
std::string random_stream(std::mt19937& rng, int pieces) {
  const std::string_view texts[] = {"あいう"_sj, "×"_sj,     "…"_sj,    "─┼"_sj, "〜"_sj,
                                    "○●"_sj,     "Ａｚ"_sj,  "漢字"_sj, "abc",   "\xb1\xb2",
                                    "\x81\x20",  "\x85\x40", "\xa0",    "x",     "      "};
  std::string out;
  for (int i = 0; i < pieces; ++i) {
    switch (rng() % 8) {
      case 0:
      case 1:
      case 2: out += texts[rng() % std::size(texts)]; break;
      case 3: out += "\x1b[" + std::to_string(1 + rng() % 25) + ";" + std::to_string(1 + rng() % 80) + "H"; break;
      case 4: out += "\x1b[" + std::string(rng() % 2 ? "0;" : "") + std::to_string(30 + rng() % 8) + "m"; break;
      case 5: out += rng() % 2 ? "\x1b[7m" : "\x1b[5m"; break;
      // Clears are rare, 1 piece in 32 here and 1 in 64 in the next case, so text builds up
      // between them.
      case 6: out += rng() % 4 == 0 ? "\x1b[0J" : (rng() % 2 ? "\r\n" : "\x1b[>5l"); break;
      case 7: out += rng() % 8 == 0 ? "\x1b*" : (rng() % 2 ? "\x1b[>5h" : "\x1b[m"); break;
    }
  }
  return out;
}

TEST(AnsiScreenPainter, TerminalShowsTheScreenWhateverWidthItGivesAmbiguousCharacters) {
  for (const bool ambiguous_wide : {false, true}) {
    std::mt19937 rng(ambiguous_wide ? 7 : 11);
    TextScreen screen;
    AnsiScreenPainter painter;
    AnsiTerminalModel terminal(ambiguous_wide);
    for (int step = 0; step < 400; ++step) {
      screen.write(random_stream(rng, 1 + static_cast<int>(rng() % 30)));
      terminal.feed(painter.paint(screen));
      expect_same(screen, terminal, "step " + std::to_string(step) + (ambiguous_wide ? " (wide)" : " (narrow)"));
      // A failed ASSERT in expect_same leaves only that function; without this check the loop
      // would go on and could report the same difference at later steps.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(AnsiScreenPainter, SendsOnlyWhatChanged) {
  TextScreen screen;
  AnsiScreenPainter painter;
  screen.write("\x1b[>5h");  // cursor hidden
  // The result is dropped: this paint only gives the painter a state that the next ones are
  // compared with.
  painter.paint(screen);
  EXPECT_EQ(painter.paint(screen), "");
  screen.write(
      "\x1b[3;5H"
      "あ"_sj);
  const std::string update = painter.paint(screen);
  EXPECT_EQ(update, "\x1b[3;5H\xe3\x81\x82");  // one move, the character, no colour change
  // The new character takes the place of the wide one. Both cells are blanked first, so that no
  // half of the old one stays where a terminal draws the new one in a single column.
  screen.write(
      "\x1b[0;32m\x1b[3;5H"
      "×"_sj);
  // A character many terminals draw narrow: two blanks, then it, then a move.
  EXPECT_EQ(painter.paint(screen), "\x1b[3;5H\x1b[0;32m  \x1b[3;5H\xc3\x97");
}

TEST(Asciicast, JsonStringsAreEscapedAndAlwaysValid) {
  const struct {
    // A std::string, because the last case holds a NUL byte that a plain C string would end at.
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\x1b[1;1H\r\n\a\x7f", "\"\\u001b[1;1H\\u000d\\u000a\\u0007\\u007f\""},
      {"\xe3\x81\x82\xc3\x97", "\"\xe3\x81\x82\xc3\x97\""},
      {"\xff", "\"\xef\xbf\xbd\""},
      {"\xe3\x81", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                  // overlong
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // surrogate
      {std::string("\0", 1), "\"\\u0000\""},
  };
  for (const auto& c : cases) EXPECT_EQ(zorka::app::json_string(c.in), c.out) << c.in;
  EXPECT_EQ(zorka::app::asciicast_event(1.5, "x"), "[1.500000, \"o\", \"x\"]\n");
  EXPECT_EQ(zorka::app::asciicast_header("t\""),
            "{\"version\": 2, \"width\": 80, \"height\": 25, \"title\": \"t\\\"\", \"env\": {\"TERM\": "
            "\"xterm-256color\"}}\n");
}

}  // namespace
