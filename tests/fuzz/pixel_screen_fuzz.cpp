// The pixel renderer draws any screen the stream can make: every pixel is
// one of the eight colours, a cell shows only its own colour and black, the
// blink phase changes only blinking cells (which it blanks), and the cursor
// bar appears exactly while the cursor is shown.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/shared/pixel_screen.hpp"
#include "fuzz_check.hpp"
#include "machine/text_screen.hpp"

using zorka::machine::Mode;
using zorka::machine::TextScreen;
namespace shared = zorka::shared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextScreen screen;
  screen.write(std::string_view(reinterpret_cast<const char*>(data), size));
  const shared::PixelScreen shown = shared::render_screen(screen, shared::BlinkPhase::shown);
  const shared::PixelScreen hidden = shared::render_screen(screen, shared::BlinkPhase::hidden);
  for (int row = 0; row < zorka::machine::kRows; ++row) {
    for (int column = 0; column < zorka::machine::kColumns; ++column) {
      const zorka::machine::Cell& cell = screen.at(column, row);
      const bool cursor = screen.cursor_visible() && screen.cursor_column() == column && screen.cursor_row() == row;
      for (int y = 0; y < shared::kCellHeight; ++y) {
        for (int x = 0; x < shared::kCellWidth; ++x) {
          const int px = column * shared::kCellWidth + x;
          const int py = row * shared::kCellHeight + y;
          const bool bar = cursor && y >= shared::kCursorTop;
          // Undo the cursor bar, which shows the complement of the cell.
          const int a = shown.at(px, py) ^ (bar ? 7 : 0);
          const int b = hidden.at(px, py) ^ (bar ? 7 : 0);
          FUZZ_CHECK(a < 8 && b < 8);
          FUZZ_CHECK(a == 0 || a == cell.attr.color);
          if (cell.attr.mode == Mode::blink) {
            FUZZ_CHECK(b == 0);
          } else {
            FUZZ_CHECK(a == b);
          }
        }
      }
    }
  }
  return 0;
}
