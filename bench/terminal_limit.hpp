// The fewest bytes a terminal needs to get from one screen to the next: the
// cells that look different (a blank by its background only), each run of
// them reached by the cheapest cursor move the terminal type offers, its
// text in UTF-8 and a colour change wherever the colour differs from the one
// in force; the cursor's visibility where it changes and its final place
// where it is shown. Runs of the benchmark put what the frontend sends
// beside this figure.
#pragma once

#include <string>
#include <vector>

#include "machine/text_screen.hpp"

namespace zorka::bench {

// One terminal cell as a terminal shows it.
struct TermCell {
  std::string text = " ";  // UTF-8; empty for the right half of a wide glyph
  int fg = -1;             // -1: the terminal's default colour
  int bg = -1;
  bool blink = false;
  [[nodiscard]] bool blank() const { return text == " "; }
  [[nodiscard]] bool looks_like(const TermCell& other) const;
};

class TerminalLimit {
 public:
  // Reads the terminal type's capabilities; throws std::runtime_error when
  // the type is unknown.
  explicit TerminalLimit(const std::string& term, int lines, int columns);

  // What the terminal shows for `screen`, as the frontend lays it out.
  [[nodiscard]] std::vector<TermCell> cells_of(const machine::TextScreen& screen) const;

  // The bytes for the start: the alternate screen (where the terminal has
  // one), the screen cleared, then `first` painted.
  long start(const machine::TextScreen& first);
  // The bytes for a redraw from a cleared screen (after a resize).
  long repaint(const machine::TextScreen& screen);
  // The bytes from the screen shown last to `next`.
  long next(const machine::TextScreen& next);

  [[nodiscard]] bool back_colour_erase() const { return bce_; }

 private:
  [[nodiscard]] long move_cost(int row, int column) const;
  [[nodiscard]] long colour_cost(const TermCell& to) const;
  long wipe();
  long paint(const std::vector<TermCell>& want, bool cursor_on, int cursor_line, int cursor_column);

  int lines_;
  int columns_;
  bool bce_ = false;
  bool bright_ = false;
  std::string smcup_, clear_, civis_, cnorm_, cup_, hpa_, vpa_, cuf_, cub_, cub1_, cr_, sgr0_, blink_;
  std::vector<std::string> setaf_, setab_;
  // What the terminal shows and the state it is in.
  std::vector<TermCell> shown_;
  TermCell pen_;  // the colours in force
  int row_ = 0;
  int column_ = 0;
  bool cursor_visible_ = true;
};

}  // namespace zorka::bench
