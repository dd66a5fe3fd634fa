/*
 * Checks where the 80-column screen goes in a terminal of a given size, and when its last row
 * counts as in use. That flag decides which of the 25 rows is left out when the terminal has just
 * 24 lines.
 */
#include "frontend/terminal/view_layout.hpp"

#include <gtest/gtest.h>

#include "text/sjis.hpp"

using namespace zorka;
using terminal::layout_view;
using terminal::ViewLayout;

TEST(ViewLayout, PlacesTheScreenInTheTerminal) {
  struct Case {
    int lines, columns;
    bool row_24;
    ViewLayout expected;
  };
  // Spare space is halved and rounded down: 40x120 gives (40 - 25) / 2 = 7 and (120 - 80) / 2 =
  // 20, while 81 columns give 0.
  const Case cases[] = {
      {24, 80, false, {true, 0, 0, 0, 24}},
      {24, 80, true, {true, 0, 0, 1, 24}},  // row 24 in use: rows 1..24
      {25, 80, true, {true, 0, 0, 0, 25}},
      {40, 120, false, {true, 7, 20, 0, 25}},  // centred
      {31, 81, false, {true, 3, 0, 0, 25}},
      {24, 79, false, {}},   // too narrow
      {23, 200, false, {}},  // too low
      {0, 0, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout_view(c.lines, c.columns, c.row_24), c.expected) << c.lines << "x" << c.columns;
  }
}

TEST(ViewLayout, Row24IsInUseWhenItShowsSomething) {
  machine::TextScreen screen;
  // A visible cursor on the row would by itself count as use, so it is hidden before the cells are
  // tested.
  screen.write("\x1b[>5h\x1b[>1h");  // cursor and function-key row hidden
  EXPECT_FALSE(terminal::row_24_in_use(screen));
  // Escape sequences count rows from 1, so 25 here is row 24.
  screen.write("\x1b[25;1H\x1b[37m   ");
  EXPECT_FALSE(terminal::row_24_in_use(screen)) << "blanks";
  screen.write("\x1b[30mhidden");
  EXPECT_FALSE(terminal::row_24_in_use(screen)) << "black text";
  screen.write("\x1b[m\x1b[43m ");
  EXPECT_TRUE(terminal::row_24_in_use(screen)) << "a filled cell";

  machine::TextScreen cursor;
  cursor.write("\x1b[>1h\x1b[25;10H");
  EXPECT_TRUE(terminal::row_24_in_use(cursor)) << "the visible cursor";
  cursor.write("\x1b[>5h");
  EXPECT_FALSE(terminal::row_24_in_use(cursor));

  machine::TextScreen text;
  text.write("\x1b[>1h\x1b[25;1H");
  text.write("気"_sj);
  text.write("\x1b[>1l");  // the function-key labels cover row 24 again
  EXPECT_FALSE(terminal::row_24_in_use(text));
}
