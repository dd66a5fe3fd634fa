/*
 * Turns the game icon's palette indices into opaque ARGB pixels and hands them to SDL as the
 * window's icon; if no surface can be made, the window goes without.
 */
#include "frontend/window/window_icon.hpp"

#include <cstdint>
#include <vector>

#include "frontend/shared/game_icon.hpp"
#include "frontend/shared/pixel_screen.hpp"
#include "frontend/window/sdl_library.hpp"

namespace zorka::window {

void set_window_icon(SDL_Window* window) {
  constexpr int kSize = 64;
  const std::vector<std::uint8_t> icon = shared::game_icon(kSize);
  std::vector<Uint32> pixels(icon.size());
  for (std::size_t i = 0; i < icon.size(); ++i) {
    const shared::Rgb& c = shared::kPalette[icon[i] & 7U];
    pixels[i] = 0xFF000000U | (Uint32{c.r} << 16U) | (Uint32{c.g} << 8U) | Uint32{c.b};
  }
  // The surface borrows the vector's memory, so it must be freed before pixels goes away.
  SDL_Surface* surface =
      sdl().CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  sdl().SetWindowIcon(window, surface);
  sdl().FreeSurface(surface);
}

}  // namespace zorka::window
