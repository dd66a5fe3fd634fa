// The 80 x 25 text screen's cells and the parser that turns the console byte
// stream into them, a run of bytes at a time.
//
// It understands the sequences the library writes (cursor position, colour
// and mode, cursor and function-row visibility, clear screen, clear to end),
// CR, LF, BS, BEL and Shift-JIS text. Any other byte stream is accepted:
// unknown sequences are dropped, a sequence cut off by a byte that cannot
// belong to it is dropped and that byte handled as usual, an invalid pair
// shows a replacement character, and the parser never loses its place.
//
// Layout rules:
// - Writing a character at column 79 moves the cursor straight on to column 0
//   of the next row; moving below the last text row scrolls the text rows up.
// - A full-width character that would begin in column 79 starts the next row
//   instead; column 79 keeps what it held.
// - Row 24 is the function-key row. While the row is shown it is not part of
//   the text area: it is blank (no labels are drawn), the cursor cannot reach
//   it and the text rows 0..23 scroll on their own. Hiding the row frees it
//   as an ordinary, blank text row. The screen starts with it shown, as the
//   console does at power-on.
//
// Runs of text are written a row stretch at a time and the common sequences
// are read in one go; anything unusual, or cut off at the end of a run, goes
// through the byte-at-a-time reading, which keeps its place across runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zorka::machine {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

enum class Mode : std::uint8_t { plain = 0, reverse = 1, blink = 2 };

// Colour numbers as the game names them: bit 0 blue, bit 1 red, bit 2 green.
struct Attribute {
  std::uint8_t color = 7;
  Mode mode = Mode::plain;
  friend bool operator==(const Attribute&, const Attribute&) = default;
};

struct Cell {
  enum class Part : std::uint8_t { single, left, right };
  // The character's bytes: one byte (second is 0), or a Shift-JIS pair stored
  // in both halves of a double-width character.
  std::uint8_t first = ' ';
  std::uint8_t second = 0;
  Part part = Part::single;
  Attribute attr{};
  friend bool operator==(const Cell&, const Cell&) = default;
  // The Unicode code point shown (U+FFFD for an invalid pair); for the right
  // half of a pair, the same code point as the left half.
  [[nodiscard]] std::uint32_t code_point() const;
};

// A cell packed in a word: the first byte in bits 0-7, the second in 8-15,
// the part in 16-23, the colour in 24-27 and the mode in 28-31, so that
// writing a character is one store.
namespace packed_cell {
using Word = std::uint32_t;
constexpr Word part_bits(Cell::Part part) { return static_cast<Word>(part) << 16; }
constexpr Word attribute_bits(Attribute attr) {
  return static_cast<Word>(attr.color) << 24 | static_cast<Word>(attr.mode) << 28;
}
constexpr Cell::Part part_of(Word w) { return static_cast<Cell::Part>((w >> 16) & 0xFF); }
constexpr Word kBlank = attribute_bits(Attribute{}) | part_bits(Cell::Part::single) | ' ';
}  // namespace packed_cell

class ScreenModel {
 public:
  // Parses bytes of the console stream. A sequence or pair cut off at the end
  // is kept and completed by the next call.
  void parse(std::string_view bytes);
  // The same for text as standard output in text mode writes it: each LF is
  // read as CR LF.
  void write_text(std::string_view bytes);
  // The same for the text of a printf-style format, up to its first '%'
  // (which is not read); returns the number of bytes read.
  std::size_t write_format_text(std::string_view bytes);
  // Takes bytes that end in the clear-screen sequence ESC "*" without drawing
  // what the clear wipes out anyway: afterwards the screen is exactly as
  // parse(bytes) leaves it, found from the few things that outlive a clear
  // (the attribute, the cursor and function-row visibility, the bell count).
  void skip_to_clear(std::string_view bytes);

  // The console operations carried out on the cells directly, each exactly
  // as reading its escape sequence would. Only while idle(): with a sequence
  // or pair left open, the sequence's bytes must be parsed instead.
  [[nodiscard]] bool idle() const { return pending_ == Pending::none; }
  void locate(int column, int row) { move_cursor(std::min(column, kColumns - 1), std::min(row, last_row())); }
  void set_attribute(Attribute attr) { set_attr(attr); }
  void show_cursor(bool shown) {
    if (cursor_visible_ != shown) changed();
    cursor_visible_ = shown;
  }
  void show_function_row(bool shown) { set_function_row(shown); }
  void ring() {
    ++bells_;
    changed();
  }
  void clear() { clear_screen(); }
  void clear_to_end() { clear_cells(cursor_column_, cursor_row_); }
  // A run of plain cells (characters of one or two columns with their
  // parts, and no attribute bits) written at the cursor in the current
  // attribute, exactly as reading the run's text would write it. Only while
  // plain_run_fits(): idle, and the run ends within the cursor's row.
  [[nodiscard]] bool plain_run_fits(int columns) const { return idle() && cursor_column_ + columns <= kColumns; }
  void write_plain_run(const packed_cell::Word* cells, int columns);
  // CR LF, as reading them writes them (only while idle()).
  void carriage_return_line_feed() {
    move_cursor(0, cursor_row_);
    line_feed();
  }
  // The cells as they are stored, row by row (packed_cell words).
  [[nodiscard]] const std::array<std::array<packed_cell::Word, kColumns>, kRows>& cell_words() const { return cells_; }

  [[nodiscard]] Cell at(int column, int row) const {
    const packed_cell::Word w = cells_[row][column];
    return Cell{static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8), packed_cell::part_of(w),
                Attribute{static_cast<std::uint8_t>((w >> 24) & 0x0F), static_cast<Mode>(w >> 28)}};
  }
  [[nodiscard]] int cursor_column() const { return cursor_column_; }
  [[nodiscard]] int cursor_row() const { return cursor_row_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
  [[nodiscard]] bool function_row_visible() const { return function_row_visible_; }
  [[nodiscard]] Attribute attribute() const { return attr_; }
  [[nodiscard]] std::uint64_t bells() const { return bells_; }
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

 private:
  using Word = packed_cell::Word;
  using Row = std::array<Word, kColumns>;
  static constexpr Word kBlank = packed_cell::kBlank;
  static constexpr Word part_bits(Cell::Part part) { return packed_cell::part_bits(part); }
  static constexpr Word attribute_bits(Attribute attr) { return packed_cell::attribute_bits(attr); }
  static constexpr Cell::Part part_of(Word w) { return packed_cell::part_of(w); }
  std::array<Row, kRows> cells_ = [] {
    std::array<Row, kRows> blank{};
    for (Row& row : blank) row.fill(kBlank);
    return blank;
  }();
  // For each row, how many of its first columns may hold more than blanks:
  // every cell from there on is blank, so a clear stops there.
  std::array<std::uint8_t, kRows> written_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = true;
  bool function_row_visible_ = true;
  Attribute attr_{};
  // attr_ as the bits of a cell, ready for every write: set_attr() keeps
  // the two together.
  packed_cell::Word attr_bits_ = packed_cell::attribute_bits(Attribute{});
  std::uint64_t bells_ = 0;
  std::uint64_t generation_ = 0;
  // An unfinished escape sequence or double-byte character, kept across runs.
  enum class Pending : std::uint8_t { none, lead, escape, csi };
  Pending pending_ = Pending::none;
  std::uint8_t lead_ = 0;
  std::uint8_t sequence_size_ = 0;  // bytes after ESC [ kept in sequence_
  bool sequence_too_long_ = false;
  std::array<char, 32> sequence_{};

  // How bytes are read: as the stream, as text (LF as CR LF), or as the
  // text of a format (the same, stopping at its first '%').
  enum class Reading : std::uint8_t { stream, text, format };
  template <Reading kReading>
  std::size_t read(std::string_view bytes);
  // The run readers: each takes what it can from `at` and returns where it
  // stopped; `at` unchanged means the byte-at-a-time reading must take it.
  template <bool kStopAtPercent>
  const std::uint8_t* text_run(const std::uint8_t* at, const std::uint8_t* end);
  const std::uint8_t* escape_run(const std::uint8_t* at, const std::uint8_t* end);

  void feed(std::uint8_t byte);
  void feed_plain(std::uint8_t byte);
  void feed_escape(std::uint8_t byte);
  void feed_csi(std::uint8_t byte);
  void advance(int width);
  void put_single(std::uint8_t byte);
  void put_pair(std::uint8_t lead, std::uint8_t trail);
  void erase_at(int column, int row);
  void clear_cells(int column, int row);
  void clear_screen();
  void line_feed();
  [[nodiscard]] int last_row() const { return function_row_visible_ ? kRows - 2 : kRows - 1; }
  void move_cursor(int column, int row) {
    if (column == cursor_column_ && row == cursor_row_) return;
    cursor_column_ = column;
    cursor_row_ = row;
    changed();
  }
  void set_function_row(bool shown);
  void run_csi(std::string_view body, char final_byte);
  void run_numeric_csi(const int* params, int count, char final_byte);
  void apply_sgr(int parameter);
  void changed() { ++generation_; }
  void set_attr(Attribute attr) {
    attr_ = attr;
    attr_bits_ = attribute_bits(attr);
  }
  // Blanks `count` cells from `to` on, copied from a blank row: the C
  // library's copy moves more bytes a turn than a loop that stores a word.
  static void blank_cells(Word* to, int count) {
    static constexpr Row kBlankRow = [] {
      Row row{};
      row.fill(kBlank);
      return row;
    }();
    std::memcpy(to, kBlankRow.data(), sizeof(Word) * static_cast<std::size_t>(count));
  }
  // Cells [.., end) of `row` were written.
  void mark_written(int row, int end) {
    std::uint8_t& written = written_[static_cast<std::size_t>(row)];
    if (written < end) written = static_cast<std::uint8_t>(end);
  }
};

// In the header: the library's memo of print calls writes its runs through
// it, many times a turn.
inline void ScreenModel::write_plain_run(const Word* cells, int columns) {
  if (columns <= 0) return;
  Row& row = cells_[cursor_row_];
  const int column = cursor_column_;
  const int end = column + columns;
  mark_written(cursor_row_, end);
  // As in text_run: only the two ends can cut a double-width character.
  if (column > 0 && part_of(row[column]) == Cell::Part::right) row[column - 1] = kBlank;
  const Word attr = attr_bits_;
  Word* const to = row.data() + column;
  if (columns >= 4) {
    // Four cells at a time, the last four overlapping the ones before them
    // (written twice with the same words): no loop for the rest.
    const auto four = [&](int k) {
      std::array<Word, 4> words;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled from the run
      std::memcpy(words.data(), cells + k, sizeof words);
      for (Word& w : words) w |= attr;
      std::memcpy(to + k, words.data(), sizeof words);
    };
    for (int k = 0; k < columns - 4; k += 4) four(k);
    four(columns - 4);
  } else {
    for (int k = 0; k < columns; ++k) to[k] = cells[k] | attr;
  }
  if (end < kColumns && part_of(row[end]) == Cell::Part::right) row[end] = kBlank;
  changed();
  if (end == kColumns) {
    cursor_column_ = 0;
    line_feed();
  } else {
    cursor_column_ = end;
  }
}

}  // namespace zorka::machine
