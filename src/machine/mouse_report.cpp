#include "machine/mouse_report.hpp"

#include <algorithm>

namespace zorka::machine {

void mouse_place(Mouse& mouse, int x, int y) {
  // Ordered here too, so a range written into the model by hand cannot
  // make the clamp ill-formed.
  mouse.x = std::clamp(x, std::min(mouse.x_min, mouse.x_max), std::max(mouse.x_min, mouse.x_max));
  mouse.y = std::clamp(y, std::min(mouse.y_min, mouse.y_max), std::max(mouse.y_min, mouse.y_max));
}

void mouse_report_cell(Mouse& mouse, int col, int row, bool left, bool right) {
  col = std::clamp(col, 0, 79);
  row = std::clamp(row, 0, 24);
  mouse_place(mouse, col * kMouseDotsPerColumn, row * kMouseDotsPerRow);
  mouse.left = left;
  mouse.right = right;
}

void mouse_reset_driver(Mouse& mouse) {
  mouse.pointer_shown = false;
  mouse.x_min = 0;
  mouse.y_min = 0;
  mouse.x_max = 639;
  mouse.y_max = 399;
  mouse.ratio_h = 8;
  mouse.ratio_v = 16;
  mouse.function_12h = 0;
  mouse_place(mouse, 320, 200);
}

}  // namespace zorka::machine
