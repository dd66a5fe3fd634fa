#include "frontend/window/window_view.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/shared/pixel_screen.hpp"
#include "frontend/window/crt_picture.hpp"
#include "frontend/window/quiet_stderr.hpp"
#include "frontend/window/sdl_library.hpp"
#include "frontend/window/window_icon.hpp"
#include "frontend/window/x_connection.hpp"

namespace zorka::window {

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL falls back to drivers that draw nowhere when it finds no display;
// they are for tests, which ask for them by name.
bool draws_nowhere(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return wanted == nullptr || name != wanted;
}

// The scale asked for, or the largest that fits on the desktop (the window
// manager's frame needs a little room too), and never below 1.
int fitting_scale(int scale, bool crt_aspect) {
  SDL_Rect usable{};
  if (sdl().GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return scale;
  constexpr int kFrame = 48;
  while (scale > 1) {
    const Rect size = window_size(scale, crt_aspect);
    if (size.w <= usable.w && size.h <= usable.h - kFrame) break;
    --scale;
  }
  return scale;
}

// A setting the player's environment may already have made stays theirs.
void default_setting(const char* name, const char* value) { ::setenv(name, value, 0); }

}  // namespace

SdlVideo::SdlVideo() {
  bool ok = false;
  // A window among others: the desktop's compositor stays on for it.
  sdl().SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The software renderer, into the window's own pixels: no OpenGL.
  sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
  sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Signals are the game's to handle (the window device), not SDL's.
  sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  default_setting("SDL_VIDEO_X11_WMCLASS", kWindowClass);
  default_setting("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass);
  {
    const QuietStderr quiet;
    ok = sdl().Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!ok) throw WindowError(std::string("cannot open a window: no display (") + sdl().GetError() + ")");
  if (draws_nowhere(sdl().GetCurrentVideoDriver())) {
    sdl().Quit();
    throw WindowError("cannot open a window: no display (is DISPLAY or WAYLAND_DISPLAY set?); try --headless");
  }
  // The game may wait at a prompt for hours: the screen saver may come on.
  sdl().EnableScreenSaver();
}

SdlVideo::~SdlVideo() {
  if (!x_connection_lost()) sdl().Quit();
}

WindowView::WindowView(const std::string& title, int scale, bool crt_aspect, bool full_screen)
    : crt_aspect_(crt_aspect), full_screen_(full_screen) {
  const int fitting = fitting_scale(scale, crt_aspect);
  if (fitting < scale) {
    std::fprintf(stderr, "zorka: the window at --scale %d would not fit on the screen; it opens at --scale %d\n", scale,
                 fitting);
  }
  windowed_scale_ = fitting;
  asked_scale_ = scale;
  opened_scale_ = fitting;
  const Rect size = window_size(fitting, crt_aspect);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (window_ == nullptr) throw WindowError(std::string("cannot open a window: ") + sdl().GetError());
  // Smaller, the picture would lose lines of dots: the text stays readable.
  const Rect smallest = window_size(1, crt_aspect);
  sdl().SetWindowMinimumSize(window_, smallest.w, smallest.h);
  set_window_icon(window_);
  watch_x_connection(window_);
  renderer_ = sdl().CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ =
        sdl().CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  }
  if (texture_ == nullptr) {
    const std::string error = sdl().GetError();
    if (renderer_ != nullptr) sdl().DestroyRenderer(renderer_);
    sdl().DestroyWindow(window_);
    throw WindowError("cannot draw in a window: " + error);
  }
  // The eight colours as the texture's pixels (ARGB8888: 0xAARRGGBB).
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const shared::Rgb& c = shared::kPalette[i];
    palette_[i] = 0xFF000000U | (Uint32{c.r} << 16U) | (Uint32{c.g} << 8U) | Uint32{c.b};
  }
  // Whole-number scales keep every dot sharp. Only a picture shrunk below
  // one unit of scale (a desktop too small for it) is smoothed, so that no
  // line of dots is dropped.
  sdl().SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  redraw();  // black until the first picture
}

WindowView::~WindowView() {
  if (x_connection_lost()) return;
  if (crt_texture_ != nullptr) sdl().DestroyTexture(crt_texture_);
  sdl().DestroyTexture(texture_);
  sdl().DestroyRenderer(renderer_);
  sdl().DestroyWindow(window_);
}

Rect WindowView::picture_place() const {
  int w = 0;
  int h = 0;
  if (sdl().GetRendererOutputSize(renderer_, &w, &h) != 0) sdl().GetWindowSize(window_, &w, &h);
  return place_picture(w, h, crt_aspect_);
}

void WindowView::show(std::span<const std::uint8_t> colors) {
  if (colors.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight) return;
  colors_.assign(colors.begin(), colors.end());
  crt_texture_current_ = false;
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl().LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kPictureHeight; ++y) {
    auto* row = static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    const std::uint8_t* from = colors.data() + static_cast<std::size_t>(y) * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) {
      const Uint32 pixel = palette_[from[x] & 7U];
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, sizeof pixel);
    }
  }
  sdl().UnlockTexture(texture_);
  has_picture_ = true;
  redraw();
}

bool WindowView::draw_crt_texture(const Rect& place) {
  if (place.w % kPictureWidth != 0 || place.w <= 0 || place.h <= 0) return false;
  const Rect size{0, 0, place.w, place.h};
  if (crt_texture_ == nullptr || !(crt_texture_size_ == size)) {
    if (crt_texture_ != nullptr) sdl().DestroyTexture(crt_texture_);
    crt_texture_ = sdl().CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    crt_texture_size_ = size;
    crt_texture_current_ = false;
    if (crt_texture_ == nullptr) return false;
    sdl().SetTextureScaleMode(crt_texture_, SDL_ScaleModeNearest);
  }
  if (!crt_texture_current_) {
    crt_pixels_.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
    draw_crt_picture(colors_, palette_, size.w, size.h, crt_pixels_);
    if (sdl().UpdateTexture(crt_texture_, nullptr, crt_pixels_.data(), size.w * 4) != 0) return false;
    crt_texture_current_ = true;
  }
  return true;
}

void WindowView::redraw() {
  sdl().RenderClear(renderer_);
  if (has_picture_) {
    const Rect place = picture_place();
    if (!full_screen_ && place.w >= kPictureWidth) windowed_scale_ = place.w / kPictureWidth;
    const SDL_Rect target{place.x, place.y, place.w, place.h};
    if (crt_aspect_ && draw_crt_texture(place)) {
      sdl().RenderCopy(renderer_, crt_texture_, nullptr, &target);
    } else {
      // Square dots at a whole-number scale: every dot repeated exactly.
      sdl().SetTextureScaleMode(texture_, place.w % kPictureWidth == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      sdl().RenderCopy(renderer_, texture_, nullptr, &target);
    }
  }
  sdl().RenderPresent(renderer_);
}

void WindowView::toggle_full_screen() {
  full_screen_ = (sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  sdl().SetWindowFullscreen(window_, full_screen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redraw();
}

Dot WindowView::dot_at(int x, int y) const {
  // Mouse positions come in window points; the renderer may have more pixels.
  int window_w = 0;
  int window_h = 0;
  int output_w = 0;
  int output_h = 0;
  sdl().GetWindowSize(window_, &window_w, &window_h);
  if (sdl().GetRendererOutputSize(renderer_, &output_w, &output_h) != 0 || window_w <= 0 || window_h <= 0) {
    output_w = window_w;
    output_h = window_h;
  }
  return window::dot_at(picture_place(), x * output_w / window_w, y * output_h / window_h);
}

}  // namespace zorka::window
