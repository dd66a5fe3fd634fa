// Where the 80 x 25 text screen goes in a terminal of a given size.
//
// The screen is centred in larger terminals. A terminal of 24 lines shows
// rows 0 to 23, and while row 24 holds something (text, a filled cell or
// the cursor) rows 1 to 24 instead, so nothing the game shows is lost; the
// game keeps its key prompts on row 23, so this is rare. A terminal smaller
// than 80 x 24 shows a message in place of the screen.
#pragma once

#include "machine/text_screen.hpp"

namespace zorka::terminal {

inline constexpr int kMinLines = machine::kRows - 1;
inline constexpr int kMinColumns = machine::kColumns;
// A larger terminal is used as an area of this size (the screen centred in
// it): curses holds every cell of the size it is given, and counts lines
// and columns in shorts, so a window of 32,767 or more would cost seconds
// per frame or overflow, for nothing the screen could use.
inline constexpr int kMaxLines = 256;
inline constexpr int kMaxColumns = 512;

struct ViewLayout {
  bool fits = false;
  int top = 0;        // terminal line of the first row shown
  int left = 0;       // terminal column of the screen's column 0
  int first_row = 0;  // first text-screen row shown
  int rows = 0;       // number of rows shown
  friend bool operator==(const ViewLayout&, const ViewLayout&) = default;
};

// True when row 24 shows anything: text or a filled cell while the
// function-key row is hidden (when shown, the key labels stand there and we
// leave it blank), or the cursor.
bool row_24_in_use(const machine::TextScreen& screen);

ViewLayout layout_view(int lines, int columns, bool row_24_wanted);

}  // namespace zorka::terminal
