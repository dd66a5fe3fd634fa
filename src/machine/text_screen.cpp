#include "machine/text_screen.hpp"

#include <algorithm>

#include "machine/sjis.hpp"

namespace zorka::machine {
namespace {
constexpr std::uint8_t ESC = 0x1B;
// Colour number of each console colour digit (the digit's bit 0 is red,
// bit 1 green, bit 2 blue; the number's bit 0 is blue, bit 1 red, bit 2 green).
constexpr std::uint8_t kColorOfDigit[8] = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr std::size_t kMaxSequence = 32;
}  // namespace

std::uint32_t Cell::code_point() const {
  if (part == Part::single) {
    const std::uint32_t cp = sjis::decode_single(first);
    return (cp == 0 && first != 0) ? 0xFFFD : cp;
  }
  const std::uint32_t cp = sjis::decode_pair(first, second);
  return cp == 0 ? 0xFFFD : cp;
}

TextScreen::TextScreen() = default;

void TextScreen::write(std::string_view bytes) {
  for (const char ch : bytes) feed(static_cast<std::uint8_t>(ch));
}

int TextScreen::last_row() const { return function_row_visible_ ? kRows - 2 : kRows - 1; }

void TextScreen::changed() { ++generation_; }

void TextScreen::line_feed() {
  if (cursor_row_ < last_row()) {
    ++cursor_row_;
    return;
  }
  // Scroll the text rows up by one.
  for (int r = 0; r < last_row(); ++r) cells_[r] = cells_[r + 1];
  cells_[last_row()].fill(Cell{});
  changed();
}

void TextScreen::clear_cells(int column, int row) {
  // A double-width character cut in half by the clear loses its other half.
  if (column > 0 && cells_[row][column].part == Cell::Part::right) cells_[row][column - 1] = Cell{};
  for (int r = row; r < kRows; ++r) {
    for (int c = (r == row ? column : 0); c < kColumns; ++c) cells_[r][c] = Cell{};
  }
  changed();
}

void TextScreen::erase_at(int column, int row) {
  // Overwriting one half of a double-width character blanks the other half.
  Cell& cell = cells_[row][column];
  if (cell.part == Cell::Part::left && column + 1 < kColumns) cells_[row][column + 1] = Cell{};
  if (cell.part == Cell::Part::right && column > 0) cells_[row][column - 1] = Cell{};
}

void TextScreen::advance(int width) {
  cursor_column_ += width;
  if (cursor_column_ >= kColumns) {
    cursor_column_ = 0;
    line_feed();
  }
  changed();
}

void TextScreen::put_single(std::uint8_t byte) {
  erase_at(cursor_column_, cursor_row_);
  cells_[cursor_row_][cursor_column_] = Cell{byte, 0, Cell::Part::single, attr_};
  advance(1);
}

void TextScreen::put_pair(std::uint8_t lead, std::uint8_t trail) {
  if (cursor_column_ == kColumns - 1) {
    // A full-width character never straddles the edge: it starts the next row.
    cursor_column_ = 0;
    line_feed();
  }
  erase_at(cursor_column_, cursor_row_);
  erase_at(cursor_column_ + 1, cursor_row_);
  cells_[cursor_row_][cursor_column_] = Cell{lead, trail, Cell::Part::left, attr_};
  cells_[cursor_row_][cursor_column_ + 1] = Cell{lead, trail, Cell::Part::right, attr_};
  advance(2);
}

void TextScreen::feed(std::uint8_t byte) {
  if (!pending_.empty()) {
    const auto first = static_cast<std::uint8_t>(pending_[0]);
    if (first == ESC) {
      pending_.push_back(static_cast<char>(byte));
      if (byte == ESC) {
        pending_.assign(1, static_cast<char>(ESC));  // a new sequence starts
        return;
      }
      if (sequence_complete()) {
        run_sequence();
        pending_.clear();
      } else if (pending_.size() > kMaxSequence) {
        pending_.clear();
      }
      return;
    }
    // A lead byte waits for its trail byte.
    pending_.clear();
    if (sjis::is_trail_byte(byte)) {
      put_pair(first, byte);
      return;
    }
    put_pair(first, 0);  // an invalid pair shows a replacement character
  }
  if (byte == ESC) {
    pending_.assign(1, static_cast<char>(ESC));
  } else if (sjis::is_lead_byte(byte)) {
    pending_.assign(1, static_cast<char>(byte));
  } else if (byte == '\r') {
    cursor_column_ = 0;
  } else if (byte == '\n') {
    line_feed();
  } else if (byte == 0x07) {
    ++bells_;
    changed();
  } else if (byte == 0x08) {
    if (cursor_column_ > 0) --cursor_column_;
  } else if (byte < 0x20 || byte == 0x7F) {
    // Other control characters show nothing.
  } else {
    put_single(byte);
  }
}

bool TextScreen::sequence_complete() const {
  // ESC x: two-byte sequences; ESC [ ... final: a final byte in 40h..7Eh.
  if (pending_.size() < 2) return false;
  if (pending_[1] != '[') return true;
  if (pending_.size() < 3) return false;
  const auto last = static_cast<std::uint8_t>(pending_.back());
  return last >= 0x40 && last <= 0x7E;
}

void TextScreen::run_sequence() {
  if (pending_[1] == '*') {
    clear_cells(0, 0);
    cursor_column_ = 0;
    cursor_row_ = 0;
    return;
  }
  if (pending_[1] != '[') return;
  const std::string_view body(pending_.data() + 2, pending_.size() - 3);
  const char final_byte = pending_.back();
  if (!body.empty() && body[0] == '>') {
    if (body == ">5" && (final_byte == 'h' || final_byte == 'l')) {
      cursor_visible_ = (final_byte == 'l');
      changed();
    } else if (body == ">1" && (final_byte == 'h' || final_byte == 'l')) {
      function_row_visible_ = (final_byte == 'l');
      cursor_row_ = std::min(cursor_row_, last_row());
      changed();
    }
    return;
  }
  // Numeric parameters separated by ';'.
  int params[8] = {};
  int count = 0;
  bool valid = true;
  int value = -1;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) value = 9999;
    } else if (c == ';') {
      if (count < 8) params[count++] = value;
      value = -1;
    } else {
      valid = false;
    }
  }
  if (count < 8) params[count++] = value;
  if (!valid) return;
  switch (final_byte) {
    case 'H':
    case 'f': {
      const int row = params[0] < 1 ? 1 : params[0];
      const int column = (count < 2 || params[1] < 1) ? 1 : params[1];
      cursor_row_ = std::min(row - 1, last_row());
      cursor_column_ = std::min(column - 1, kColumns - 1);
      break;
    }
    case 'J':
      if (params[0] <= 0) clear_cells(cursor_column_, cursor_row_);
      if (params[0] == 2) clear_cells(0, 0);
      break;
    case 'm':
      for (int i = 0; i < count; ++i) apply_sgr(params[i] < 0 ? 0 : params[i]);
      break;
    default: break;
  }
}

void TextScreen::apply_sgr(int p) {
  if (p == 0) {
    attr_ = Attribute{};
  } else if (p == 5) {
    attr_.mode = Mode::blink;
  } else if (p == 7) {
    attr_.mode = Mode::reverse;
  } else if (p >= 30 && p <= 37) {
    attr_.color = kColorOfDigit[p - 30];
  } else if (p >= 40 && p <= 47) {
    attr_.color = kColorOfDigit[p - 40];
    attr_.mode = Mode::reverse;
  }
}

std::string TextScreen::row_text(int row) const {
  std::string out;
  for (int c = 0; c < kColumns; ++c) {
    const Cell& cell = cells_[row][c];
    if (cell.part == Cell::Part::right) continue;
    std::uint32_t cp = cell.code_point();
    if (cp < 0x20) cp = ' ';
    sjis::append_utf8(out, cp);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TextScreen::text() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += row_text(r);
    out += '\n';
  }
  return out;
}

}  // namespace zorka::machine
