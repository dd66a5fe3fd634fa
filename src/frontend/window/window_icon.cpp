#include "frontend/window/window_icon.hpp"

#include <array>
#include <cstdint>

#include "frontend/shared/font.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace zorka::window {

void set_window_icon(SDL_Window* window) {
  constexpr std::uint16_t kZo = 0x835D;  // ゾ in Shift-JIS
  constexpr std::size_t kSize = 32;
  const auto glyph = shared::full_width_glyph(kZo);
  if (!glyph) return;
  const shared::Rgb ink = shared::kPalette[3];  // magenta, as the title writes the name
  std::array<Uint32, kSize * kSize> pixels{};
  for (std::size_t y = 0; y < kSize; ++y) {
    for (std::size_t x = 0; x < kSize; ++x) {
      const bool on = (((*glyph)[y / 2] >> (15 - x / 2)) & 1U) != 0;
      pixels[y * kSize + x] =
          on ? 0xFF000000U | (Uint32{ink.r} << 16U) | (Uint32{ink.g} << 8U) | Uint32{ink.b} : 0xFF000000U;
    }
  }
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(kSize), static_cast<int>(kSize), 32,
                                         static_cast<int>(kSize * 4), SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace zorka::window
