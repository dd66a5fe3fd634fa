#include "machine/text_screen.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/sjis.hpp"

using namespace zorka;
using machine::Attribute;
using machine::Cell;
using machine::kColumns;
using machine::kRows;
using machine::Mode;
using machine::TextScreen;

namespace zorka::machine {
void PrintTo(const Attribute& a, std::ostream* os) {
  *os << "colour " << int{a.color} << ", mode " << static_cast<int>(a.mode);
}
}  // namespace zorka::machine

namespace {

constexpr std::string_view kHideFunctionRow = "\x1b[>1h";
constexpr std::string_view kShowFunctionRow = "\x1b[>1l";

std::string locate(int column, int row) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// A screen as the game sees it after start-up: cleared, function row hidden.
TextScreen game_screen() {
  TextScreen screen;
  screen.write("\x1b*");
  screen.write(kHideFunctionRow);
  return screen;
}

// Everything that must hold after any byte stream.
::testing::AssertionResult consistent(const TextScreen& s) {
  const int last_row = s.function_row_visible() ? kRows - 2 : kRows - 1;
  if (s.cursor_column() < 0 || s.cursor_column() >= kColumns || s.cursor_row() < 0 || s.cursor_row() > last_row) {
    return ::testing::AssertionFailure() << "cursor at " << s.cursor_column() << "," << s.cursor_row();
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = s.at(c, r);
      if (cell.attr.color > 7) return ::testing::AssertionFailure() << "colour at " << c << "," << r;
      if (cell.part == Cell::Part::left) {
        if (c == kColumns - 1) return ::testing::AssertionFailure() << "left half in column 79, row " << r;
        const Cell& right = s.at(c + 1, r);
        if (right.part != Cell::Part::right || right.first != cell.first || right.second != cell.second ||
            right.attr != cell.attr) {
          return ::testing::AssertionFailure() << "left half without its right half at " << c << "," << r;
        }
      } else if (cell.part == Cell::Part::right) {
        if (c == 0 || s.at(c - 1, r).part != Cell::Part::left) {
          return ::testing::AssertionFailure() << "right half without its left half at " << c << "," << r;
        }
      } else if (cell.first < 0x20 || cell.first == 0x7F || cell.second != 0) {
        return ::testing::AssertionFailure() << "control byte stored at " << c << "," << r;
      }
    }
    if (s.function_row_visible() && r == kRows - 1 && !s.row_text(r).empty()) {
      return ::testing::AssertionFailure() << "text in the shown function row";
    }
  }
  return ::testing::AssertionSuccess();
}

bool same_screen(const TextScreen& a, const TextScreen& b) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (!(a.at(c, r) == b.at(c, r))) return false;
    }
  }
  return a.cursor_column() == b.cursor_column() && a.cursor_row() == b.cursor_row() && a.attribute() == b.attribute() &&
         a.cursor_visible() == b.cursor_visible() && a.function_row_visible() == b.function_row_visible() &&
         a.bells() == b.bells();
}

}  // namespace

TEST(TextScreen, StartsBlankWithCursorAndFunctionRowShown) {
  const TextScreen screen;
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_TRUE(screen.function_row_visible());
  EXPECT_EQ(screen.text(), std::string(kRows, '\n'));
  EXPECT_EQ(screen.attribute(), (Attribute{7, Mode::plain}));
}

TEST(TextScreen, WritingPastColumn79ContinuesOnTheNextRow) {
  TextScreen screen = game_screen();
  screen.write(locate(0, 3) + std::string(79, 'a'));
  EXPECT_EQ(screen.cursor_column(), 79);
  screen.write("b");
  EXPECT_EQ(screen.at(79, 3).first, 'b');
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 4);
  screen.write("c");
  EXPECT_EQ(screen.at(0, 4).first, 'c');
}

TEST(TextScreen, MovingBelowTheLastRowScrollsUp) {
  TextScreen screen = game_screen();
  screen.write(locate(0, 0) + "top" + locate(0, 1) + "second" + locate(0, 24) + "bottom\r\n");
  EXPECT_EQ(screen.row_text(0), "second");
  EXPECT_EQ(screen.row_text(23), "bottom");
  EXPECT_EQ(screen.row_text(24), "");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 0);

  // Filling the bottom row moves the cursor on, which scrolls at once.
  screen.write(std::string(kColumns, 'z'));
  EXPECT_EQ(screen.row_text(23), std::string(kColumns, 'z'));
  EXPECT_EQ(screen.row_text(24), "");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 0);
}

TEST(TextScreen, FortyFullWidthCharactersFillARowExactly) {
  TextScreen screen = game_screen();
  std::string line;
  for (int i = 0; i < 40; ++i) line += "全"_sj;
  screen.write(locate(0, 5) + line);
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.at(78, 5).part, Cell::Part::left);
  EXPECT_EQ(screen.at(79, 5).part, Cell::Part::right);
  screen.write("x");
  EXPECT_EQ(screen.at(0, 6).first, 'x');
  EXPECT_TRUE(consistent(screen));
}

TEST(TextScreen, FullWidthCharacterAtColumn79StartsTheNextRow) {
  TextScreen screen = game_screen();
  screen.write(locate(79, 2) + "q" + locate(79, 2) + std::string("あ"_sj));
  EXPECT_EQ(screen.at(79, 2).first, 'q');  // column 79 keeps what it held
  EXPECT_EQ(screen.at(0, 3).part, Cell::Part::left);
  EXPECT_EQ(screen.at(0, 3).code_point(), 0x3042U);
  EXPECT_EQ(screen.cursor_column(), 2);
  EXPECT_EQ(screen.cursor_row(), 3);

  // On the bottom row the move to the next row scrolls.
  screen.write(locate(0, 24) + "end" + locate(79, 24) + std::string("あ"_sj));
  EXPECT_EQ(screen.row_text(23), "end");
  EXPECT_EQ(screen.row_text(24), "あ");
  EXPECT_TRUE(consistent(screen));
}

TEST(TextScreen, ColourDigitsAndModesGiveTheGamesColourNumbers) {
  // The console digit of colour number n is "04152637"[n].
  constexpr std::string_view digits = "04152637";
  for (std::uint8_t color = 0; color < 8; ++color) {
    const char d = digits[color];
    struct Case {
      std::string sequence;
      Mode mode;
    };
    const Case cases[] = {{std::string("\x1b[3") + d + "m", Mode::plain},
                          {std::string("\x1b[4") + d + "m", Mode::reverse},
                          {std::string("\x1b[5;3") + d + "m", Mode::blink}};
    for (const Case& c : cases) {
      TextScreen screen = game_screen();
      screen.write("\x1b[m" + c.sequence + "X");
      EXPECT_EQ(screen.at(0, 0).attr, (Attribute{color, c.mode})) << "sequence " << c.sequence.substr(1);
    }
  }
}

TEST(TextScreen, CellsKeepTheirAttributeAndTheResetEndsBlinking) {
  TextScreen screen = game_screen();
  screen.write(
      "\x1b[m\x1b[5;35m"
      "b"
      "\x1b[m\x1b[32m"
      "p"
      "\x1b[m\x1b[43m" +
      std::string(kColumns, ' '));
  EXPECT_EQ(screen.at(0, 0).attr, (Attribute{3, Mode::blink}));
  EXPECT_EQ(screen.at(1, 0).attr, (Attribute{4, Mode::plain}));  // digit 2 is green
  // Reverse yellow spaces: a solid yellow band over the rest of the row and the next.
  for (int c = 2; c < kColumns; ++c) EXPECT_EQ(screen.at(c, 0).attr, (Attribute{6, Mode::reverse}));
  EXPECT_EQ(screen.at(1, 1).attr, (Attribute{6, Mode::reverse}));
  screen.write("\x1b[m");
  EXPECT_EQ(screen.attribute(), (Attribute{7, Mode::plain}));
}

TEST(TextScreen, ClearScreenAndClearToEnd) {
  TextScreen screen = game_screen();
  for (int r = 0; r < kRows; ++r) screen.write(locate(0, r) + std::string(kColumns - 1, '#'));
  screen.write(locate(10, 18) + "\x1b[0J");
  EXPECT_EQ(screen.row_text(17), std::string(kColumns - 1, '#'));
  EXPECT_EQ(screen.row_text(18), std::string(10, '#'));
  for (int r = 19; r < kRows; ++r) EXPECT_EQ(screen.row_text(r), "") << "row " << r;
  EXPECT_EQ(screen.cursor_column(), 10);  // the clear leaves the cursor
  EXPECT_EQ(screen.cursor_row(), 18);

  screen.write("\x1b*");
  EXPECT_EQ(screen.text(), std::string(kRows, '\n'));
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 0);
}

// A clear reaches every cell that was written, however it was written:
// text ending at column 79, a pair, rows moved up by a scroll, the function
// row given back to the text, then clears from the middle of a row.
TEST(TextScreen, ClearsReachEveryWrittenCell) {
  TextScreen screen = game_screen();
  const std::string_view pair_sjis = "あ"_sj;  // through a view, as in the next test: clang 14 crashes otherwise
  const std::string pair(pair_sjis);
  screen.write(locate(5, 22) + "low" + locate(60, 23) + "lowest");
  // The game's screen has no function row: row 24 is text, and two line
  // feeds there move rows 22 and 23 up to 20 and 21.
  screen.write(locate(0, 24) + "\n\n");
  screen.write(locate(70, 3) + "1234567890" + "Z");  // the Z wraps onto row 4
  screen.write(locate(78, 5) + pair);
  // Row 24 taken by the function row and given back: blank, then written.
  screen.write(locate(40, 24) + "bottom");
  screen.write(std::string(kShowFunctionRow) + std::string(kHideFunctionRow));
  screen.write(locate(40, 24) + "again");
  EXPECT_EQ(screen.row_text(3), std::string(70, ' ') + "1234567890");
  EXPECT_EQ(screen.row_text(4), "Z");
  EXPECT_EQ(screen.row_text(5), std::string(78, ' ') + "あ");
  EXPECT_EQ(screen.row_text(20), "     low");
  EXPECT_EQ(screen.row_text(21), std::string(60, ' ') + "lowest");
  EXPECT_EQ(screen.row_text(24), std::string(40, ' ') + "again");
  screen.write(locate(72, 3) + "\x1b[0J");
  EXPECT_EQ(screen.row_text(3), std::string(70, ' ') + "12");
  for (int r = 4; r < kRows; ++r) EXPECT_EQ(screen.row_text(r), "") << "row " << r;
  screen.write(locate(75, 3) + "xyz" + locate(0, 3) + "\x1b[0J");
  EXPECT_EQ(screen.row_text(3), "");
  screen.write(locate(79, 0) + "q" + "\x1b*");
  EXPECT_EQ(screen.text(), std::string(kRows, '\n'));
  EXPECT_TRUE(consistent(screen));
}

TEST(TextScreen, ClearingOrOverwritingHalfACharacterBlanksTheOtherHalf) {
  TextScreen screen = game_screen();
  // Through a view: clang 14 crashes on a std::string made straight from the literal.
  const std::string_view three_sjis = "あいう"_sj;
  const std::string three(three_sjis);
  screen.write(locate(0, 0) + three + locate(3, 0) + "\x1b[0J");  // into the right half of い
  EXPECT_EQ(screen.row_text(0), "あ");
  screen.write(locate(0, 1) + three + locate(1, 1) + "x");  // over the right half of あ
  EXPECT_EQ(screen.row_text(1), " xいう");
  screen.write(locate(0, 2) + three + locate(3, 2) + std::string("え"_sj));  // over い's right and う's left
  EXPECT_EQ(screen.row_text(2), "あ え");
  EXPECT_TRUE(consistent(screen));
}

TEST(TextScreen, CursorVisibility) {
  TextScreen screen = game_screen();
  screen.write("\x1b[>5h");
  EXPECT_FALSE(screen.cursor_visible());
  screen.write("\x1b[>5l");
  EXPECT_TRUE(screen.cursor_visible());
}

TEST(TextScreen, ShownFunctionRowTakesRow24FromTheText) {
  TextScreen screen = game_screen();
  screen.write(locate(0, 24) + "row 24");
  EXPECT_EQ(screen.row_text(24), "row 24");

  screen.write(kShowFunctionRow);
  EXPECT_TRUE(screen.function_row_visible());
  EXPECT_EQ(screen.row_text(24), "");  // no labels: the row is blank
  EXPECT_EQ(screen.cursor_row(), 23);
  screen.write(locate(4, 24));  // the cursor cannot reach it
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 4);

  // The text rows 0..23 scroll on their own.
  screen.write(locate(0, 0) + "first" + locate(0, 1) + "second" + locate(0, 23) + "last\r\n");
  EXPECT_EQ(screen.row_text(0), "second");
  EXPECT_EQ(screen.row_text(22), "last");
  EXPECT_EQ(screen.row_text(23), "");
  EXPECT_EQ(screen.row_text(24), "");
  EXPECT_TRUE(consistent(screen));

  screen.write(kHideFunctionRow);
  EXPECT_FALSE(screen.function_row_visible());
  screen.write(locate(0, 24) + "free");
  EXPECT_EQ(screen.row_text(24), "free");
}

TEST(TextScreen, ControlCharacters) {
  TextScreen screen = game_screen();
  screen.write("abc\x08Z\x07\x07\tq\x7F\rA\nB");
  EXPECT_EQ(screen.row_text(0), "AbZq");
  EXPECT_EQ(screen.row_text(1), " B");  // LF alone keeps the column
  EXPECT_EQ(screen.bells(), 2U);
}

TEST(TextScreen, UnknownAndCutOffSequencesAreDropped) {
  struct Case {
    std::string_view stream;
    std::string_view row0;
  };
  const Case cases[] = {
      {"a\x1b[?25lb", "ab"},  // private sequence
      {"a\x1b[5Ab", "ab"},    // a sequence this console does not use
      {"a\x1b"
       "Db",
       "ab"},                      // two-byte sequence
      {"a\x1b[2\x82\xa0", "aあ"},  // cut off by text: the text stays
      {"a\x1b[3\rb", "b"},         // cut off by CR: the CR still acts
      {"a\x1b\x1b[31mb", "ab"},    // a new ESC starts a new sequence
      {"a\x1b\x82\xa0", "aあ"},    // ESC before text
      {"\x1b["
       "1111111111111111111111111111111111111111m"
       "x",
       "x"},  // too long
  };
  for (const Case& c : cases) {
    TextScreen screen = game_screen();
    screen.write(c.stream);
    EXPECT_EQ(screen.row_text(0), c.row0) << "stream " << ::testing::PrintToString(std::string(c.stream));
    EXPECT_TRUE(consistent(screen));
  }
}

TEST(TextScreen, InvalidPairsShowAReplacementCharacter) {
  TextScreen screen = game_screen();
  screen.write(
      "\x81\x20"
      "|"
      "\x85\x40"
      "|"
      "\xfd"
      "|"
      "\x81");
  EXPECT_EQ(screen.row_text(0), "\xEF\xBF\xBD |\xEF\xBF\xBD|\xEF\xBF\xBD|");
  EXPECT_EQ(screen.at(0, 0).part, Cell::Part::left);  // a bad pair still takes two columns
  EXPECT_EQ(screen.at(2, 0).first, ' ');
  screen.write("\x40");  // the lead byte waited for its trail
  EXPECT_EQ(screen.row_text(0), "\xEF\xBF\xBD |\xEF\xBF\xBD|\xEF\xBF\xBD|\xE3\x80\x80");
}

TEST(TextScreen, StreamsSplitAnywhereGiveTheSameScreen) {
  const std::string stream = "\x1b*\x1b[>1h\x1b[>5l" + locate(12, 1) + "\x1b[m\x1b[33m" +
                             std::string("ミルトラン・"_sj) + "\x1b[m\x1b[5;35m" + std::string("「ゾルカ」"_sj) +
                             "\x1b[m\x1b[47m" + locate(78, 23) + std::string("第２章"_sj) + "\r\n\a" + locate(0, 18) +
                             "\x1b[0J" + "ok\x81";
  TextScreen whole = game_screen();
  whole.write(stream);
  ASSERT_TRUE(consistent(whole));
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    TextScreen parts = game_screen();
    parts.write(stream.substr(0, split));
    parts.write(stream.substr(split));
    EXPECT_TRUE(same_screen(whole, parts)) << "split at " << split;
  }
  // And one byte at a time.
  TextScreen bytes = game_screen();
  for (const char ch : stream) bytes.write(std::string_view(&ch, 1));
  EXPECT_TRUE(same_screen(whole, bytes));
}

TEST(TextScreen, PromptPollingChangesNothingVisible) {
  TextScreen screen = game_screen();
  screen.write("text");
  const std::uint64_t before = screen.generation();
  for (int i = 0; i < 100; ++i) screen.write("\x1b[m\x1b[37m");
  EXPECT_EQ(screen.generation(), before);
  screen.write(locate(0, 5));
  EXPECT_GT(screen.generation(), before);  // a cursor move is visible
}

TEST(TextScreen, RowTextIsUtf8WithDoubleWidthCharactersOnce) {
  TextScreen screen = game_screen();
  screen.write(locate(2, 7) + std::string("ｱ・体力"_sj) + "  7   ");
  EXPECT_EQ(screen.row_text(7), "  ｱ・体力  7");
  const std::string text = screen.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRows);
}

// Random byte streams, weighted toward the bytes that start sequences and
// double-byte characters, never crash the parser or break the screen.
TEST(TextScreen, RandomStreamsKeepTheScreenConsistent) {
  std::mt19937 random(20240607);
  constexpr std::string_view interesting = "\x1b[;>0123456789HJm*hl\r\n\x07\x08 ";
  for (int iteration = 0; iteration < 3000; ++iteration) {
    TextScreen screen;
    if (iteration % 2 == 0) screen.write(kHideFunctionRow);
    const int chunks = 1 + static_cast<int>(random() % 8);
    for (int chunk = 0; chunk < chunks; ++chunk) {
      std::string bytes(random() % 300, '\0');
      for (char& b : bytes) {
        const unsigned pick = random() % 10;
        if (pick < 4) {
          b = interesting[random() % interesting.size()];
        } else if (pick < 6) {
          b = static_cast<char>(0x81 + random() % 0x1F);  // lead bytes
        } else {
          b = static_cast<char>(random() % 256);
        }
      }
      screen.write(bytes);
      ASSERT_TRUE(consistent(screen)) << "iteration " << iteration << ", chunk " << chunk;
    }
  }
}
