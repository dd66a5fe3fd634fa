// The 4:3 picture: the 640 x 400 dots stretched to a 4:3 shape the way a CRT
// showed them, sharp across and smooth down. Each dot is repeated a whole
// number of times across, so every row keeps the eight pure colours side by
// side; only the lines are stretched, each output row a blend of the two
// picture lines nearest to it.
#pragma once

#include <cstdint>
#include <span>

namespace zorka::window {

// Draws `colors` (640 x 400 colour numbers 0..7) into `out`, `width` x
// `height` pixels row by row, as `palette` gives each colour (0xAARRGGBB).
// `width` must be a multiple of 640 and `out` hold width x height pixels.
void draw_crt_picture(std::span<const std::uint8_t> colors, std::span<const std::uint32_t, 8> palette, int width,
                      int height, std::span<std::uint32_t> out);

// Where output row `row` of `height` samples the picture's lines: the upper
// line, the lower one, and the lower one's weight out of 256.
struct LineBlend {
  int upper = 0;
  int lower = 0;
  int weight = 0;  // 0..255
};
LineBlend line_blend(int row, int height);

}  // namespace zorka::window
