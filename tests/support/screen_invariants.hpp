// The text screen's own invariants, for the fuzz targets and the soak run:
// every left half of a double-width character followed by its right half
// (same bytes, same attribute), a right half only after its left half, valid
// colours and modes, and the cursor on a row that text can be written to.
#pragma once

#include <string>

#include "machine/text_screen.hpp"

namespace zorka::checks {

// A description of the first broken invariant, or "" when all hold.
inline std::string screen_fault(const machine::TextScreen& screen) {
  using machine::Cell;
  const auto where = [](int column, int row) {
    return " at (" + std::to_string(column) + "," + std::to_string(row) + ")";
  };
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const Cell& cell = screen.at(column, row);
      if (cell.attr.color > 7 || static_cast<int>(cell.attr.mode) > 2) return "bad attribute" + where(column, row);
      if (cell.part == Cell::Part::left) {
        if (column + 1 >= machine::kColumns) return "left half in the last column" + where(column, row);
        const Cell& right = screen.at(column + 1, row);
        if (right.part != Cell::Part::right || right.first != cell.first || right.second != cell.second ||
            !(right.attr == cell.attr)) {
          return "left half without its right half" + where(column, row);
        }
      } else if (cell.part == Cell::Part::right) {
        if (column == 0 || screen.at(column - 1, row).part != Cell::Part::left) {
          return "right half without its left half" + where(column, row);
        }
      } else if (cell.second != 0) {
        return "single cell with a second byte" + where(column, row);
      }
    }
  }
  const int last_row = screen.function_row_visible() ? machine::kRows - 2 : machine::kRows - 1;
  if (screen.cursor_column() < 0 || screen.cursor_column() >= machine::kColumns || screen.cursor_row() < 0 ||
      screen.cursor_row() > last_row) {
    return "cursor off the screen" + where(screen.cursor_column(), screen.cursor_row());
  }
  if (screen.attribute().color > 7) return "bad current colour";
  return "";
}

}  // namespace zorka::checks
