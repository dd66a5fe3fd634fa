// The window on the desktop: the 640 x 400 picture, scaled and centred in
// it with black borders, in a window or full screen.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "frontend/window/picture_layout.hpp"

namespace zorka::window {

// No window can be opened: no display, or SDL has no video driver for it.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// SDL's video and events, for as long as a window may be open.
class SdlVideo {
 public:
  SdlVideo();  // throws WindowError
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo();
};

class WindowView {
 public:
  // Opens the window (SdlVideo must be alive), `scale` times the picture.
  WindowView(const std::string& title, int scale, bool crt_aspect);
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;
  ~WindowView();

  // Shows a picture of 640 x 400 colour numbers (0..7), row by row.
  void show(std::span<const std::uint8_t> colors);
  // Shows the last picture again: after the window was exposed or resized.
  void redraw();
  void toggle_full_screen();
  void set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

  [[nodiscard]] std::uint32_t id() const { return SDL_GetWindowID(window_); }
  // The dot of the picture under a point of the window, for the mouse.
  [[nodiscard]] Dot dot_at(int x, int y) const;

 private:
  [[nodiscard]] Rect picture_place() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<Uint32, 8> palette_{};  // colour number to texture pixel
  bool crt_aspect_ = false;
  bool has_picture_ = false;
};

}  // namespace zorka::window
