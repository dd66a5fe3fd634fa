/*
 * Works out, from sizes and screen contents alone, which text-screen rows are shown and where they
 * go.
 */
#include "frontend/terminal/view_layout.hpp"

#include "frontend/terminal/cell_glyph.hpp"

namespace zorka::terminal {

bool row_24_in_use(const machine::TextScreen& screen) {
  const int last = machine::kRows - 1;
  // Tested first because the cursor counts even while the function-key row is shown.
  if (screen.cursor_visible() && screen.cursor_row() == last) return true;
  if (screen.function_row_visible()) return false;
  for (int c = 0; c < machine::kColumns; ++c) {
    if (shows_something(screen.at(c, last))) return true;
  }
  return false;
}

ViewLayout layout_view(int lines, int columns, bool row_24_wanted) {
  ViewLayout view;
  if (lines < kMinLines || columns < kMinColumns) return view;
  view.fits = true;
  if (lines >= machine::kRows) {
    view.rows = machine::kRows;
    view.first_row = 0;
  } else {
    view.rows = kMinLines;
    view.first_row = row_24_wanted ? 1 : 0;
  }
  // Halves round down: 30 lines give top 2, leaving 2 lines above and 3 below.
  view.top = (lines - view.rows) / 2;
  view.left = (columns - machine::kColumns) / 2;
  return view;
}

}  // namespace zorka::terminal
