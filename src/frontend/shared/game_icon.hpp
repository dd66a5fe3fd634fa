// The game's icon, drawn from its own font: ゾ, the first character of its
// name, in the title's magenta on the screen's black, each dot of the
// 16-dot glyph a whole square of pixels, centred. The window shows it, and
// the build draws the desktop's icon files from it at the usual sizes.
#pragma once

#include <cstdint>
#include <vector>

namespace zorka::shared {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
inline constexpr std::uint8_t kIconInk = 3;  // magenta

// `size` x `size` colour numbers (0 black, kIconInk for the glyph), row by
// row; sizes below 16 get the 16-dot glyph cut to fit.
std::vector<std::uint8_t> game_icon(int size);

}  // namespace zorka::shared
