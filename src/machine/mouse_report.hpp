// How a frontend tells the mouse model where the pointer is. A terminal
// reports mouse events by text cell; the mouse works in the 640 x 400 dot
// space, where a cell is 8 dots wide and 16 high, so cell (col, row) is
// reported as the dot of its top-left corner, (8 * col, 16 * row), and the
// cell under a dot is (x / 8, y / 16). The driver keeps the pointer inside
// the range set by its caller, so a report outside it is held at its edge.
#pragma once

#include "machine/machine.hpp"

namespace zorka::machine {

inline constexpr int kMouseDotsPerColumn = 8;
inline constexpr int kMouseDotsPerRow = 16;

// Moves the pointer to (x, y) dots, held inside the mouse's range.
void mouse_place(Mouse& mouse, int x, int y);

// A terminal mouse event over cell (col, row) with the buttons as they now
// are. Cells beyond the 80 x 25 screen land on its edge.
void mouse_report_cell(Mouse& mouse, int col, int row, bool left, bool right);

// The driver's state after a reset: pointer hidden at the centre of the
// screen, full-screen range, default ratio. Position reports keep coming.
void mouse_reset_driver(Mouse& mouse);

}  // namespace zorka::machine
