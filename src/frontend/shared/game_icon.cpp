/*
 * Scales one 16 x 16 font glyph by a whole factor into a square of colour numbers, all black if
 * the font lacks it.
 */
#include "frontend/shared/game_icon.hpp"

#include <algorithm>

#include "frontend/shared/font.hpp"

namespace zorka::shared {

std::vector<std::uint8_t> game_icon(int size) {
  constexpr std::uint16_t kZo = 0x835D;  // ゾ in Shift-JIS
  constexpr int kGlyphDots = 16;
  size = std::max(size, 1);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  const auto glyph = full_width_glyph(kZo);
  if (!glyph) return pixels;
  const int dot = std::max(1, size / kGlyphDots);
  // For size 40, dot is 2 and margin 4; for size 8, margin is -4 and glyph columns 4 to 11 show.
  const int margin = (size - dot * kGlyphDots) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int gx = (x - margin) / dot;
      const int gy = (y - margin) / dot;
      // Division truncates toward zero, so x 3 with margin 4 would give column 0 without the
      // margin test.
      if (x < margin || y < margin || gx >= kGlyphDots || gy >= kGlyphDots) continue;
      const bool on = (((*glyph)[static_cast<std::size_t>(gy)] >> (kGlyphDots - 1 - gx)) & 1U) != 0;
      if (on) {
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = kIconInk;
      }
    }
  }
  return pixels;
}

}  // namespace zorka::shared
