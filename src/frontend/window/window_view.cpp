#include "frontend/window/window_view.hpp"

#include <array>
#include <cstring>

#include "frontend/shared/pixel_screen.hpp"
#include "frontend/window/quiet_stderr.hpp"
#include "frontend/window/window_icon.hpp"

namespace zorka::window {

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL falls back to drivers that draw nowhere when it finds no display;
// they are for tests, which ask for them by name.
bool draws_nowhere(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted == nullptr || name != wanted;
}

// The scale asked for, or the largest that fits on the desktop (the window
// manager's frame needs a little room too), and never below 1.
int fitting_scale(int scale, bool crt_aspect) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return scale;
  constexpr int kFrame = 48;
  while (scale > 1) {
    const Rect size = window_size(scale, crt_aspect);
    if (size.w <= usable.w && size.h <= usable.h - kFrame) break;
    --scale;
  }
  return scale;
}

}  // namespace

SdlVideo::SdlVideo() {
  bool ok = false;
  // A window among others: the desktop's compositor stays on for it.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  {
    const QuietStderr quiet;
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!ok) throw WindowError(std::string("cannot open a window: no display (") + SDL_GetError() + ")");
  if (draws_nowhere(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw WindowError("cannot open a window: no display (is DISPLAY or WAYLAND_DISPLAY set?); try --headless");
  }
  // The game may wait at a prompt for hours: the screen saver may come on.
  SDL_EnableScreenSaver();
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

WindowView::WindowView(const std::string& title, int scale, bool crt_aspect) : crt_aspect_(crt_aspect) {
  const Rect size = window_size(fitting_scale(scale, crt_aspect), crt_aspect);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, kPictureWidth / 4, kPictureHeight / 4);
  set_window_icon(window_);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  }
  if (texture_ == nullptr) {
    const std::string error = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    throw WindowError("cannot draw in a window: " + error);
  }
  // The eight colours as the texture's pixels (ARGB8888: 0xAARRGGBB).
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const shared::Rgb& c = shared::kPalette[i];
    palette_[i] = 0xFF000000U | (Uint32{c.r} << 16U) | (Uint32{c.g} << 8U) | Uint32{c.b};
  }
  // Whole-number scales keep every dot sharp; the 4:3 picture's 1.2 times
  // taller lines are smoothed as the CRT's were.
  SDL_SetTextureScaleMode(texture_, crt_aspect ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  redraw();  // black until the first picture
}

WindowView::~WindowView() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

Rect WindowView::picture_place() const {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  return place_picture(w, h, crt_aspect_);
}

void WindowView::show(std::span<const std::uint8_t> colors) {
  if (colors.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kPictureHeight; ++y) {
    auto* row = static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    const std::uint8_t* from = colors.data() + static_cast<std::size_t>(y) * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) {
      const Uint32 pixel = palette_[from[x] & 7U];
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, sizeof pixel);
    }
  }
  SDL_UnlockTexture(texture_);
  has_picture_ = true;
  redraw();
}

void WindowView::redraw() {
  SDL_RenderClear(renderer_);
  if (has_picture_) {
    const Rect place = picture_place();
    const SDL_Rect target{place.x, place.y, place.w, place.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void WindowView::toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

Dot WindowView::dot_at(int x, int y) const {
  // Mouse positions come in window points; the renderer may have more pixels.
  int window_w = 0;
  int window_h = 0;
  int output_w = 0;
  int output_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  if (SDL_GetRendererOutputSize(renderer_, &output_w, &output_h) != 0 || window_w <= 0 || window_h <= 0) {
    output_w = window_w;
    output_h = window_h;
  }
  return window::dot_at(picture_place(), x * output_w / window_w, y * output_h / window_h);
}

}  // namespace zorka::window
