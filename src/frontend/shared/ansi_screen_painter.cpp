#include "frontend/shared/ansi_screen_painter.hpp"

#include "text/sjis.hpp"

namespace zorka::shared {
namespace {

using machine::Cell;

// ANSI colour digit of a screen colour number (the number's bit 0 is blue,
// bit 1 red, bit 2 green; the digit's bit 0 is red, bit 1 green, bit 2 blue).
char ansi_digit(std::uint8_t color) {
  const int digit = ((color & 2) ? 1 : 0) | ((color & 4) ? 2 : 0) | ((color & 1) ? 4 : 0);
  return static_cast<char>('0' + digit);
}

std::uint32_t shown_code_point(const Cell& cell) {
  const std::uint32_t cp = cell.code_point();
  return cp < 0x20 ? ' ' : cp;
}

// A one-column cell holds ASCII or a half-width katakana; anything else is
// a byte with no character of its own, shown as '?', since the replacement
// character may be drawn two columns wide.
std::uint32_t single_code_point(const Cell& cell) {
  const std::uint32_t cp = shown_code_point(cell);
  return (cp < 0x7F || (cp >= 0xFF61 && cp <= 0xFF9F)) ? cp : '?';
}

}  // namespace

bool always_wide(std::uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) || (cp >= 0x3041 && cp <= 0x33FF) ||
         (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
}

void AnsiScreenPainter::move_to(std::string& out, int column, int row) {
  if (column == at_column_ && row == at_row_) return;
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  at_column_ = column;
  at_row_ = row;
}

void AnsiScreenPainter::set_attribute(std::string& out, machine::Attribute attr) {
  if (attr == attr_) return;
  out += "\x1b[0;3";
  out += ansi_digit(attr.color);
  if (attr.mode == machine::Mode::reverse) out += ";7";
  if (attr.mode == machine::Mode::blink) out += ";5";
  out += 'm';
  attr_ = attr;
}

void AnsiScreenPainter::paint_cell(std::string& out, const machine::TextScreen& screen, int column, int row) {
  const Cell& cell = screen.at(column, row);
  move_to(out, column, row);
  set_attribute(out, cell.attr);
  const bool pair = cell.part == Cell::Part::left && column + 1 < machine::kColumns;
  const std::uint32_t cp = pair ? shown_code_point(cell) : single_code_point(cell);
  if (pair && !always_wide(cp)) {
    // Blank both columns first: a terminal may draw this one narrow or wide.
    out += "  ";
    at_column_ = -1;
    move_to(out, column, row);
  }
  sjis::append_utf8(out, cp);
  const int width = pair ? 2 : 1;
  const bool sure = !pair || always_wide(cp);
  // After the last column the terminal waits to wrap; after a character of
  // uncertain width the column is not known. Either way, move explicitly.
  if (sure && column + width < machine::kColumns) {
    at_column_ = column + width;
  } else {
    at_column_ = -1;
  }
  shown_[row][column] = cell;
  if (pair) shown_[row][column + 1] = screen.at(column + 1, row);
}

std::string AnsiScreenPainter::paint(const machine::TextScreen& screen) {
  std::string out;
  if (!started_) {
    // A known start: default colours, a blank screen, the cursor hidden.
    out += "\x1b[0;37m\x1b[2J\x1b[?25l";
    attr_ = machine::Attribute{};
    at_column_ = -1;
    shown_ = {};
    cursor_shown_ = false;
    started_ = true;
  }
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const Cell& cell = screen.at(column, row);
      if (cell.part == Cell::Part::right) {
        // Painted with its left half; a lone right half shows as a blank.
        const bool has_left = column > 0 && screen.at(column - 1, row).part == Cell::Part::left;
        if (!has_left && !(shown_[row][column] == cell)) {
          move_to(out, column, row);
          set_attribute(out, cell.attr);
          out += ' ';
          at_column_ = column + 1 < machine::kColumns ? column + 1 : -1;
          shown_[row][column] = cell;
        }
        continue;
      }
      const bool pair = cell.part == Cell::Part::left && column + 1 < machine::kColumns;
      const bool changed =
          !(shown_[row][column] == cell) || (pair && !(shown_[row][column + 1] == screen.at(column + 1, row)));
      if (changed) paint_cell(out, screen, column, row);
    }
  }
  const bool visible = screen.cursor_visible();
  if (visible) {
    if (!out.empty() || screen.cursor_column() != cursor_column_ || screen.cursor_row() != cursor_row_ ||
        !cursor_shown_) {
      move_to(out, screen.cursor_column(), screen.cursor_row());
    }
    if (!cursor_shown_) out += "\x1b[?25h";
  } else if (cursor_shown_) {
    out += "\x1b[?25l";
  }
  cursor_shown_ = visible;
  cursor_column_ = screen.cursor_column();
  cursor_row_ = screen.cursor_row();
  return out;
}

}  // namespace zorka::shared
