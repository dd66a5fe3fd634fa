/*
 * Stretches the picture to the output size, repeating dots across and mixing neighbouring lines
 * down. For each output row, draw_crt_picture() asks line_blend() which two lines to read and how
 * to weigh them. It then calls blend() only for dots whose two colours differ.
 */
#include "frontend/window/crt_picture.hpp"

#include <algorithm>

#include "frontend/window/picture_layout.hpp"

namespace zorka::window {
namespace {

// Mixes each 8-bit channel, with 128 added to round to nearest: 255 over 0 at weight 64 gives 191.
// The result is opaque whatever the inputs' alpha.
std::uint32_t blend(std::uint32_t upper, std::uint32_t lower, int weight) {
  std::uint32_t out = 0xFF000000U;
  for (const unsigned shift : {0U, 8U, 16U}) {
    const auto a = static_cast<int>((upper >> shift) & 0xFFU);
    const auto b = static_cast<int>((lower >> shift) & 0xFFU);
    const int mixed = (a * (256 - weight) + b * weight + 128) / 256;
    out |= static_cast<std::uint32_t>(mixed) << shift;
  }
  return out;
}

}  // namespace

LineBlend line_blend(int row, int height) {
  // The centre of output row `row` in picture lines, less half a line:
  // ((2 row + 1) 400 / height - 1) / 2, in exact whole numbers.
  const long numerator = (2L * row + 1) * kPictureHeight - height;
  const long denominator = 2L * height;
  // At height 480, row 0 gives 400 - 480 = -80: its centre lies above the first line's, so that
  // line is used alone.
  if (numerator <= 0) return {0, 0, 0};
  const long upper = numerator / denominator;
  if (upper >= kPictureHeight - 1) return {kPictureHeight - 1, kPictureHeight - 1, 0};
  const long weight = (numerator - upper * denominator) * 256 / denominator;
  return {static_cast<int>(upper), static_cast<int>(upper + 1), static_cast<int>(weight)};
}

void draw_crt_picture(std::span<const std::uint8_t> colors, std::span<const std::uint32_t, 8> palette, int width,
                      int height, std::span<std::uint32_t> out) {
  // Sizes that do not fit leave `out` untouched.
  if (width <= 0 || height <= 0 || width % kPictureWidth != 0) return;
  if (colors.size() < static_cast<std::size_t>(kPictureWidth) * kPictureHeight) return;
  if (out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  const int across = width / kPictureWidth;
  for (int row = 0; row < height; ++row) {
    const LineBlend line = line_blend(row, height);
    const std::uint8_t* upper = colors.data() + static_cast<std::size_t>(line.upper) * kPictureWidth;
    const std::uint8_t* lower = colors.data() + static_cast<std::size_t>(line.lower) * kPictureWidth;
    std::uint32_t* to = out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint32_t a = palette[upper[x] & 7U];
      const std::uint32_t b = palette[lower[x] & 7U];
      const std::uint32_t pixel = (a == b || line.weight == 0) ? a : blend(a, b, line.weight);
      std::fill_n(to + static_cast<std::ptrdiff_t>(x) * across, across, pixel);
    }
  }
}

}  // namespace zorka::window
