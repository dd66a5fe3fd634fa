// A small model of an ANSI terminal of 80 x 25, for checking terminal
// output: UTF-8 text, cursor position (CUP), erase display, SGR colours,
// cursor visibility, CR, LF, BS and BEL, with the usual deferred wrap at
// the last column. A double-width character covers two cells; characters
// of ambiguous width are drawn narrow or wide, as the terminal is set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/sjis.hpp"

namespace zorka::testing {

// Turns a byte stream into a grid of cells, one byte at a time. Each byte goes through byte(),
// which collects escape sequences for csi() and UTF-8 sequences for put(); put() writes cells at
// the cursor in the current colours, and csi() moves the cursor, clears the grid or changes those
// colours. Half-read sequences stay in the members between calls, so a stream may be cut anywhere.
// The accessors read the grid and cursor as they stand after the last byte fed.
class AnsiTerminalModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  struct Cell {
    std::uint32_t ch = ' ';
    bool continuation = false;  // right half of a wide character
    int fg = 7;                 // ANSI colour digit
    bool reverse = false;
    bool blink = false;
  };

  explicit AnsiTerminalModel(bool ambiguous_wide = false) : ambiguous_wide_(ambiguous_wide) {}

  void feed(std::string_view bytes) {
    for (const char c : bytes) byte(static_cast<std::uint8_t>(c));
  }

  // There is no range check: column must be 0 to 79 and row 0 to 24.
  [[nodiscard]] const Cell& at(int column, int row) const { return cells_[row][column]; }
  [[nodiscard]] int cursor_column() const { return column_; }
  [[nodiscard]] int cursor_row() const { return row_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
  [[nodiscard]] int bells() const { return bells_; }

  // One row as UTF-8, each wide character once, trailing blanks removed.
  [[nodiscard]] std::string row_text(int row) const {
    // Trailing blanks go whatever their colours, so a reverse-video bar of spaces at the end of a
    // row doesn't show here; check it through at().
    std::string out;
    for (const Cell& cell : cells_[row]) {
      if (!cell.continuation) sjis::append_utf8(out, cell.ch);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  [[nodiscard]] std::string text() const {
    std::string out;
    for (int r = 0; r < kRows; ++r) out += row_text(r) + "\n";
    return out;
  }

 private:
  // East Asian wide and full-width ranges, and the half-width katakana.
  [[nodiscard]] int width_of(std::uint32_t cp) const {
    if (cp < 0x7F) return 1;
    // Returning early keeps half-width katakana at one cell even when ambiguous characters are
    // wide.
    if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6);
    if (wide) return 2;
    return ambiguous_wide_ ? 2 : 1;
  }

  void byte(std::uint8_t b) {
    // An open sequence takes the byte before any other rule. After ESC, a byte other than '[' is
    // dropped and text resumes.
    if (state_ == State::escape) {
      state_ = (b == '[') ? State::csi : State::text;
      params_.clear();
      return;
    }
    if (state_ == State::csi) {
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::text;
        csi(static_cast<char>(b));
      } else {
        params_ += static_cast<char>(b);
      }
      return;
    }
    // Each continuation byte adds six bits. E3 81 82 starts as 3, becomes C1h, then 3042h, and is
    // put when the count reaches zero.
    if (utf8_left_ > 0) {
      code_ = (code_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) put(code_);
      return;
    }
    if (b == 0x1B) {
      state_ = State::escape;
    } else if (b == '\r') {
      column_ = 0;
      wrap_pending_ = false;
    } else if (b == '\n') {
      // The column is kept, and on the bottom row nothing moves: this model doesn't scroll.
      if (row_ < kRows - 1) ++row_;
      wrap_pending_ = false;
    } else if (b == 0x08) {
      if (column_ > 0) --column_;
      wrap_pending_ = false;
    } else if (b == 0x07) {
      ++bells_;
    } else if (b >= 0xF0) {
      code_ = b & 0x07;
      utf8_left_ = 3;
    } else if (b >= 0xE0) {
      code_ = b & 0x0F;
      utf8_left_ = 2;
    } else if (b >= 0xC0) {
      code_ = b & 0x1F;
      utf8_left_ = 1;
    } else if (b >= 0x20) {
      put(b);
    }
  }

  void erase(int column, int row) {
    // Overwriting either half of a wide character blanks the other half.
    Cell& cell = cells_[row][column];
    if (cell.continuation && column > 0) cells_[row][column - 1] = Cell{};
    if (!cell.continuation && column + 1 < kColumns && cells_[row][column + 1].continuation) {
      cells_[row][column + 1] = Cell{};
    }
    cell = Cell{};
  }

  void put(std::uint32_t cp) {
    const int width = width_of(cp);
    // A wide character at column 79 would need 81 columns, so it moves whole to the next row. On
    // the bottom row, writing goes on from column 0 of that same row.
    if (wrap_pending_ || column_ + width > kColumns) {
      column_ = 0;
      if (row_ < kRows - 1) ++row_;
      wrap_pending_ = false;
    }
    erase(column_, row_);
    // The second cell may be the left half of another character. A wide character put at column 4
    // over one at 5 and 6 must also blank column 6.
    if (width == 2) erase(column_ + 1, row_);
    cells_[row_][column_] = Cell{cp, false, fg_, reverse_, blink_};
    if (width == 2) cells_[row_][column_ + 1] = Cell{' ', true, fg_, reverse_, blink_};
    column_ += width;
    // The cursor stays on column 79 with the wrap noted, so column_ is always a valid index and a
    // full row moves down only when another character comes.
    if (column_ >= kColumns) {
      column_ = kColumns - 1;
      wrap_pending_ = true;
    }
  }

  void csi(char final_byte) {
    if (!params_.empty() && params_[0] == '?') {
      if (params_ == "?25" && final_byte == 'h') cursor_visible_ = true;
      if (params_ == "?25" && final_byte == 'l') cursor_visible_ = false;
      return;
    }
    int values[16] = {};
    int count = 0;
    // -1 marks an absent parameter: ";5" gives -1 and 5, which 'H' reads as row 1, column 5.
    int value = -1;
    for (const char c : params_) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value) * 10 + (c - '0');
      } else if (c == ';' && count < 15) {
        values[count++] = value;
        value = -1;
      }
    }
    // The last parameter has no ';' after it. Storing it here makes count at least 1, so a bare
    // "m" still resets the colours.
    values[count++] = value;
    wrap_pending_ = false;
    switch (final_byte) {
      case 'H': {
        const int row = values[0] < 1 ? 1 : values[0];
        const int column = (count < 2 || values[1] < 1) ? 1 : values[1];
        // Positions count from 1 in the sequence and from 0 here, and are held to the grid:
        // "30;100H" lands on row 24, column 79.
        row_ = row > kRows ? kRows - 1 : row - 1;
        column_ = column > kColumns ? kColumns - 1 : column - 1;
        break;
      }
      case 'G': column_ = (values[0] < 1 ? 1 : (values[0] > kColumns ? kColumns : values[0])) - 1; break;
      case 'J':
        if (values[0] == 2) {
          for (auto& row : cells_) row.fill(Cell{});
        }
        break;
      case 'm':
        // Parameters apply from left to right: "0;7;31" resets, then sets reverse, then colour 1.
        // Blink and reverse can both be on.
        for (int i = 0; i < count; ++i) {
          const int p = values[i] < 0 ? 0 : values[i];
          if (p == 0) {
            fg_ = 7;
            reverse_ = blink_ = false;
          } else if (p == 5) {
            blink_ = true;
          } else if (p == 7) {
            reverse_ = true;
          } else if (p >= 30 && p <= 37) {
            fg_ = p - 30;
          }
        }
        break;
      default: break;
    }
  }

  enum class State { text, escape, csi };
  bool ambiguous_wide_;
  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  int fg_ = 7;
  bool reverse_ = false;
  bool blink_ = false;
  int bells_ = 0;
  State state_ = State::text;
  std::string params_;
  std::uint32_t code_ = 0;
  int utf8_left_ = 0;
};

}  // namespace zorka::testing
