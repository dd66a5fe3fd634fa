// Turns the changes of the text screen into terminal output: cursor moves,
// SGR colours and UTF-8 text, as an ANSI terminal of 80 x 25 takes them.
//
// A double-byte character always covers two columns. Characters that every
// terminal draws two columns wide are written as they are; any other (×, …,
// ─, which many terminals draw one column wide and some two) is written
// over two blanks and followed by an explicit cursor move, so the row never
// drifts, whatever width the player gives it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/text_screen.hpp"

namespace zorka::shared {

// True for the code points that East Asian width classes as wide or
// full-width: every terminal draws them two columns wide.
bool always_wide(std::uint32_t code_point);

class AnsiScreenPainter {
 public:
  // The bytes that bring a terminal showing the last painted screen to
  // `screen`; empty when nothing visible changed. The first call resets
  // the terminal and paints everything that is not blank.
  std::string paint(const machine::TextScreen& screen);

 private:
  void move_to(std::string& out, int column, int row);
  void set_attribute(std::string& out, machine::Attribute attr);
  void paint_cell(std::string& out, const machine::TextScreen& screen, int column, int row);

  bool started_ = false;
  std::array<std::array<machine::Cell, machine::kColumns>, machine::kRows> shown_{};
  bool cursor_shown_ = false;
  int cursor_column_ = -1;
  int cursor_row_ = -1;
  // Where the terminal's cursor is (-1: not known) and its current colour.
  int at_column_ = -1;
  int at_row_ = -1;
  machine::Attribute attr_{};
};

}  // namespace zorka::shared
