/*
 * Turns the text screen into colour numbers, and those into RGB or RGBA bytes. render_screen takes
 * each cell's bits from cell_glyph, picks ink and paper from its attribute and writes both, so
 * nothing of an earlier picture in out survives. The cursor comes last because it inverts pixels
 * already drawn. expand then looks each number up in kPalette.
 */
#include "frontend/shared/pixel_screen.hpp"

#include "frontend/shared/font.hpp"

namespace zorka::shared {
namespace {

using machine::Cell;
using machine::Mode;

// What a cell shows when the font has no glyph for it: the geta mark
// (two bars, as in 〓) that Japanese systems show for a character they
// cannot display, in full or half width.
constexpr GlyphRows replacement_glyph(bool full_width) {
  // The full-width bar leaves two columns blank at the left and one at the right; the half-width
  // bar sits in bits 14..9, since a single cell is read from the high byte.
  const std::uint16_t bar = full_width ? 0x3FFE : 0x7E00;
  GlyphRows rows{};
  for (const int r : {3, 4, 5, 10, 11, 12}) rows[r] = bar;
  return rows;
}

}  // namespace

std::array<std::uint8_t, kCellHeight> cell_glyph(const Cell& cell) {
  GlyphRows rows{};
  int shift = 8;  // a single cell and a left half show bits 15..8
  if (cell.part == Cell::Part::single) {
    rows = half_width_glyph(cell.first).value_or(replacement_glyph(false));
  } else {
    const auto code = static_cast<std::uint16_t>((cell.first << 8) | cell.second);
    rows = full_width_glyph(code).value_or(replacement_glyph(true));
    // The right half takes bits 7..0: of the bar 3FFEh the left cell shows 3Fh and the right FEh.
    if (cell.part == Cell::Part::right) shift = 0;
  }
  std::array<std::uint8_t, kCellHeight> columns{};
  for (int r = 0; r < kCellHeight; ++r) columns[r] = static_cast<std::uint8_t>((rows[r] >> shift) & 0xFF);
  return columns;
}

void render_screen(const machine::TextScreen& screen, BlinkPhase phase, PixelScreen& out) {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const Cell& cell = screen.at(column, row);
      const std::uint8_t color = cell.attr.color & 7;
      const bool reverse = cell.attr.mode == Mode::reverse;
      const bool hidden = cell.attr.mode == Mode::blink && phase == BlinkPhase::hidden;
      const std::uint8_t ink = reverse ? 0 : color;
      const std::uint8_t paper = reverse ? color : 0;
      const auto glyph = cell_glyph(cell);
      for (int y = 0; y < kCellHeight; ++y) {
        // A hidden cell is all paper, which is black here because blink and reverse are values of
        // one mode and cannot both hold.
        const std::uint8_t bits = hidden ? 0 : glyph[y];
        for (int x = 0; x < kCellWidth; ++x) {
          const bool on = ((bits >> (7 - x)) & 1) != 0;
          out.set(column * kCellWidth + x, row * kCellHeight + y, on ? ink : paper);
        }
      }
    }
  }
  if (screen.cursor_visible()) {
    const int left = screen.cursor_column() * kCellWidth;
    const int top = screen.cursor_row() * kCellHeight;
    for (int y = kCursorTop; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        // XOR with 7 flips all three colour bits: red 2 becomes cyan 5, black 0 white 7. A second
        // pass would restore the pixel.
        out.set(left + x, top + y, static_cast<std::uint8_t>(out.at(left + x, top + y) ^ 7));
      }
    }
  }
}

PixelScreen render_screen(const machine::TextScreen& screen, BlinkPhase phase) {
  PixelScreen image;
  render_screen(screen, phase, image);
  return image;
}

namespace {
std::vector<std::uint8_t> expand(const PixelScreen& image, bool alpha) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(image.pixels().size() * (alpha ? 4 : 3));
  for (const std::uint8_t index : image.pixels()) {
    const Rgb& c = kPalette[index & 7];
    bytes.insert(bytes.end(), {c.r, c.g, c.b});
    if (alpha) bytes.push_back(255);
  }
  return bytes;
}
}  // namespace

std::vector<std::uint8_t> to_rgb(const PixelScreen& image) { return expand(image, false); }
std::vector<std::uint8_t> to_rgba(const PixelScreen& image) { return expand(image, true); }

}  // namespace zorka::shared
