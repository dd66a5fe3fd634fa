// The window on the desktop: the 640 x 400 picture, scaled and centred in
// it with black borders, in a window or full screen. It is drawn by SDL's
// software renderer: the picture is small, and a 3-D driver (or the
// software OpenGL that stands in for a missing one) would cost many times
// the memory, threads and start-up time for the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frontend/window/picture_layout.hpp"
#include "frontend/window/sdl_library.hpp"
#include "frontend/window/window_error.hpp"

namespace zorka::window {

// The window's class on the desktop, which docks match with the desktop
// entry's StartupWMClass (the terminal game's entry is another program).
inline constexpr const char* kWindowClass = "zorka-window";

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
  // Opens the window (SdlVideo must be alive), `scale` times the picture,
  // or the largest scale that fits on the desktop, which it says in one
  // line on stderr.
  WindowView(const std::string& title, int scale, bool crt_aspect, bool full_screen);
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;
  ~WindowView();

  // Shows a picture of 640 x 400 colour numbers (0..7), row by row.
  void show(std::span<const std::uint8_t> colors);
  // Shows the last picture again: after the window was exposed or resized.
  void redraw();
  void toggle_full_screen();
  void set_title(const std::string& title) { sdl().SetWindowTitle(window_, title.c_str()); }

  [[nodiscard]] std::uint32_t id() const { return sdl().GetWindowID(window_); }
  // The dot of the picture under a point of the window, for the mouse.
  [[nodiscard]] Dot dot_at(int x, int y) const;
  // The scale a next run opens with: that of the picture the last time it
  // was shown in a window (not full screen); and whether it is full screen
  // now. A scale lowered to fit this desktop is not what the player chose:
  // while the window shows it, the next run (maybe on a larger screen) asks
  // for the chosen one again.
  [[nodiscard]] int windowed_scale() const { return windowed_scale_ == opened_scale_ ? asked_scale_ : windowed_scale_; }
  [[nodiscard]] bool full_screen() const { return full_screen_; }

 private:
  [[nodiscard]] Rect picture_place() const;
  // The 4:3 picture drawn at its size in the window, for a 1:1 copy.
  bool draw_crt_texture(const Rect& place);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;      // the 640 x 400 picture
  SDL_Texture* crt_texture_ = nullptr;  // the 4:3 picture at its size in the window
  Rect crt_texture_size_{};
  bool crt_texture_current_ = false;
  std::array<Uint32, 8> palette_{};   // colour number to texture pixel
  std::vector<std::uint8_t> colors_;  // the picture last shown
  std::vector<Uint32> crt_pixels_;
  bool crt_aspect_ = false;
  bool has_picture_ = false;
  bool full_screen_ = false;
  int windowed_scale_ = 1;
  int asked_scale_ = 1;   // the scale asked for (--scale or remembered)
  int opened_scale_ = 1;  // the scale the window opened at: the asked one, or what fits
};

}  // namespace zorka::window
