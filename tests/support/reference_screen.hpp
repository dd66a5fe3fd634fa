// The text screen read the plainest way, one byte at a time through the
// rules, with no runs, no shortcuts and no waiting: what the screen must
// agree with, cell for cell, whatever the stream and however it is cut.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/text_screen.hpp"
#include "text/sjis.hpp"

namespace zorka::checks {

class ReferenceScreen {
 public:
  using Attribute = machine::Attribute;
  using Cell = machine::Cell;
  using Mode = machine::Mode;
  static constexpr int kColumns = machine::kColumns;
  static constexpr int kRows = machine::kRows;

  void write(std::string_view bytes);
  [[nodiscard]] const Cell& at(int column, int row) const { return cells_[row][column]; }
  [[nodiscard]] int cursor_column() const { return cursor_column_; }
  [[nodiscard]] int cursor_row() const { return cursor_row_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
  [[nodiscard]] bool function_row_visible() const { return function_row_visible_; }
  [[nodiscard]] Attribute attribute() const { return attr_; }
  [[nodiscard]] std::uint64_t bells() const { return bells_; }

 private:
  static constexpr std::uint8_t ESC = 0x1B;
  static constexpr int kFunctionRow = kRows - 1;
  static constexpr std::uint8_t kColorOfDigit[8] = {0, 2, 4, 6, 1, 3, 5, 7};
  static constexpr std::size_t kMaxSequence = 32;
  static constexpr int kMaxParameters = 8;
  static bool is_csi_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
  static bool is_csi_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
  static bool is_csi_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = true;
  bool function_row_visible_ = true;
  Attribute attr_{};
  std::uint64_t bells_ = 0;
  enum class Pending : std::uint8_t { none, lead, escape, csi };
  Pending pending_ = Pending::none;
  std::uint8_t lead_ = 0;
  std::string sequence_;
  bool sequence_too_long_ = false;

  void feed(std::uint8_t byte);
  void feed_plain(std::uint8_t byte);
  void feed_escape(std::uint8_t byte);
  void feed_csi(std::uint8_t byte);
  void advance(int width);
  void put_single(std::uint8_t byte);
  void put_pair(std::uint8_t lead, std::uint8_t trail);
  void erase_at(int column, int row);
  void clear_cells(int column, int row);
  void line_feed();
  [[nodiscard]] int last_row() const;
  void move_cursor(int column, int row);
  void set_function_row(bool shown);
  void run_csi(char final_byte);
  void apply_sgr(int parameter);
  void changed() {}
};

inline void ReferenceScreen::write(std::string_view bytes) {
  for (const char ch : bytes) feed(static_cast<std::uint8_t>(ch));
}

inline int ReferenceScreen::last_row() const { return function_row_visible_ ? kFunctionRow - 1 : kFunctionRow; }

inline void ReferenceScreen::move_cursor(int column, int row) {
  if (column == cursor_column_ && row == cursor_row_) return;
  cursor_column_ = column;
  cursor_row_ = row;
  changed();
}

inline void ReferenceScreen::line_feed() {
  if (cursor_row_ < last_row()) {
    move_cursor(cursor_column_, cursor_row_ + 1);
    return;
  }
  // Scroll the text rows up by one.
  for (int r = 0; r < last_row(); ++r) cells_[r] = cells_[r + 1];
  cells_[last_row()].fill(Cell{});
  changed();
}

inline void ReferenceScreen::set_function_row(bool shown) {
  if (shown != function_row_visible_) {
    // Whichever way the row changes hands, it starts out blank.
    cells_[kFunctionRow].fill(Cell{});
    function_row_visible_ = shown;
  }
  if (cursor_row_ > last_row()) cursor_row_ = last_row();
  changed();
}

inline void ReferenceScreen::clear_cells(int column, int row) {
  // A double-width character cut in half by the clear loses its other half.
  if (column > 0 && cells_[row][column].part == Cell::Part::right) cells_[row][column - 1] = Cell{};
  for (int r = row; r < kRows; ++r) {
    for (int c = (r == row ? column : 0); c < kColumns; ++c) cells_[r][c] = Cell{};
  }
  changed();
}

inline void ReferenceScreen::erase_at(int column, int row) {
  // Overwriting one half of a double-width character blanks the other half.
  Cell& cell = cells_[row][column];
  if (cell.part == Cell::Part::left && column + 1 < kColumns) cells_[row][column + 1] = Cell{};
  if (cell.part == Cell::Part::right && column > 0) cells_[row][column - 1] = Cell{};
}

inline void ReferenceScreen::advance(int width) {
  changed();
  if (cursor_column_ + width < kColumns) {
    cursor_column_ += width;
    return;
  }
  cursor_column_ = 0;
  line_feed();
}

inline void ReferenceScreen::put_single(std::uint8_t byte) {
  erase_at(cursor_column_, cursor_row_);
  cells_[cursor_row_][cursor_column_] = Cell{byte, 0, Cell::Part::single, attr_};
  advance(1);
}

inline void ReferenceScreen::put_pair(std::uint8_t lead, std::uint8_t trail) {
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

inline void ReferenceScreen::feed(std::uint8_t byte) {
  switch (pending_) {
    case Pending::none: feed_plain(byte); return;
    case Pending::escape: feed_escape(byte); return;
    case Pending::csi: feed_csi(byte); return;
    case Pending::lead:
      pending_ = Pending::none;
      if (sjis::is_trail_byte(byte)) {
        put_pair(lead_, byte);
        return;
      }
      put_pair(lead_, 0);  // an invalid pair shows a replacement character
      feed_plain(byte);
      return;
  }
}

inline void ReferenceScreen::feed_plain(std::uint8_t byte) {
  if (byte == ESC) {
    pending_ = Pending::escape;
  } else if (sjis::is_lead_byte(byte)) {
    pending_ = Pending::lead;
    lead_ = byte;
  } else if (byte == '\r') {
    move_cursor(0, cursor_row_);
  } else if (byte == '\n') {
    line_feed();
  } else if (byte == 0x07) {
    ++bells_;
    changed();
  } else if (byte == 0x08) {
    if (cursor_column_ > 0) move_cursor(cursor_column_ - 1, cursor_row_);
  } else if (byte < 0x20 || byte == 0x7F) {
    // Other control characters show nothing.
  } else {
    put_single(byte);
  }
}

inline void ReferenceScreen::feed_escape(std::uint8_t byte) {
  pending_ = Pending::none;
  if (byte == '[') {
    pending_ = Pending::csi;
    sequence_.clear();
    sequence_too_long_ = false;
  } else if (byte == '*') {
    clear_cells(0, 0);
    move_cursor(0, 0);
  } else if (byte < 0x20 || byte > 0x7E) {
    feed_plain(byte);  // no sequence: the ESC alone is dropped
  }
  // Any other two-byte sequence means nothing on this screen.
}

inline void ReferenceScreen::feed_csi(std::uint8_t byte) {
  if (is_csi_final(byte)) {
    pending_ = Pending::none;
    if (!sequence_too_long_) run_csi(static_cast<char>(byte));
  } else if (is_csi_parameter(byte) || is_csi_intermediate(byte)) {
    // A sequence too long for this console is read to its end and dropped.
    if (sequence_.size() < kMaxSequence) {
      sequence_.push_back(static_cast<char>(byte));
    } else {
      sequence_too_long_ = true;
    }
  } else {
    // Cut off: drop the sequence and take the byte as it is.
    pending_ = Pending::none;
    feed_plain(byte);
  }
}

inline void ReferenceScreen::run_csi(char final_byte) {
  const std::string_view body = sequence_;
  if (!body.empty() && body[0] == '>') {
    if (final_byte != 'h' && final_byte != 'l') return;
    const bool shown = (final_byte == 'l');  // "h" hides, "l" shows
    if (body == ">5") {
      if (cursor_visible_ != shown) changed();
      cursor_visible_ = shown;
    } else if (body == ">1") {
      set_function_row(shown);
    }
    return;
  }
  // Decimal parameters separated by ';'; an empty one is -1 (absent).
  int params[kMaxParameters] = {};
  int count = 0;
  int value = -1;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      if (count < kMaxParameters) params[count++] = value;
      value = -1;
    } else {
      return;  // private or intermediate bytes: not a sequence of this screen
    }
  }
  if (count < kMaxParameters) params[count++] = value;
  switch (final_byte) {
    case 'H':
    case 'f': {
      const int row = params[0] < 1 ? 1 : params[0];
      const int column = (count < 2 || params[1] < 1) ? 1 : params[1];
      move_cursor(std::min(column - 1, kColumns - 1), std::min(row - 1, last_row()));
      break;
    }
    case 'J':
      if (params[0] <= 0) clear_cells(cursor_column_, cursor_row_);
      if (params[0] == 2) {
        clear_cells(0, 0);
        move_cursor(0, 0);
      }
      break;
    case 'm':
      for (int i = 0; i < count; ++i) apply_sgr(params[i] < 0 ? 0 : params[i]);
      break;
    default: break;
  }
}

inline void ReferenceScreen::apply_sgr(int p) {
  if (p == 0) {
    attr_ = Attribute{};
  } else if (p == 5) {
    attr_.mode = Mode::blink;
  } else if (p == 7) {
    attr_.mode = Mode::reverse;
  } else if (p >= 30 && p <= 37) {
    attr_.color = kColorOfDigit[p - 30];
  } else if (p >= 40 && p <= 47) {
    // This console has no background colours: 40..47 are reverse video.
    attr_.color = kColorOfDigit[p - 40];
    attr_.mode = Mode::reverse;
  }
}

}  // namespace zorka::checks
