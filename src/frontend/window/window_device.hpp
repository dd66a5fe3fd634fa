// The window as a live device: the pixel renderer's picture in an SDL2
// window, physical key-down and key-up through the scan-code table, the
// characters the keys type as the PC-98 keyboard types them, the mouse in
// the picture's dots, and the buzzer through SDL audio.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/live/device.hpp"
#include "frontend/shared/pixel_screen.hpp"
#include "frontend/window/window_audio.hpp"
#include "frontend/window/window_view.hpp"
#include "machine/keyboard.hpp"

namespace zorka::window {

struct WindowOptions {
  std::string title = "zorka";
  int scale = 2;
  bool crt_aspect = false;  // the CRT's 4:3 picture instead of square dots
  bool muted = false;
};

class WindowDevice : public live::Device {
 public:
  explicit WindowDevice(const WindowOptions& options);  // throws WindowError

  void show(const machine::TextScreen& screen) override;
  void bell(const machine::TextScreen& screen) override;
  void tone(double hz) override;
  void wait(std::optional<live::Clock::time_point> deadline) override;
  void poll(std::vector<live::Event>& events) override;
  [[nodiscard]] live::Clock::time_point now() const override { return live::Clock::now(); }
  [[nodiscard]] bool reports_releases() const override { return true; }
  [[nodiscard]] bool has_mouse() const override { return true; }
  void track_mouse(bool on) override { tracking_mouse_ = on; }

  // After the game: the final screen stays up, as a console keeps its last
  // text, until a key, a click or the window is closed.
  void keep_open_until_dismissed(const machine::TextScreen& screen);
  void set_title(const std::string& title);
  [[nodiscard]] bool closed() const { return closed_; }

 private:
  void take(const SDL_Event& event);
  void take_key(const SDL_KeyboardEvent& key, bool down);
  void take_mouse(int x, int y);
  void release_all_keys();
  // Redraws when the screen or its blink phase has changed since last shown.
  void present();
  [[nodiscard]] shared::BlinkPhase blink_phase() const;
  [[nodiscard]] std::optional<live::Clock::time_point> next_blink() const;
  [[nodiscard]] bool screen_blinks() const;

  SdlVideo video_;
  WindowView view_;
  WindowAudio audio_;
  live::Clock::time_point start_;
  const machine::TextScreen* screen_ = nullptr;
  std::uint64_t shown_generation_ = 0;
  const machine::TextScreen* shown_screen_ = nullptr;
  shared::BlinkPhase shown_phase_ = shared::BlinkPhase::shown;
  shared::PixelScreen pixels_;
  std::vector<live::Event> pending_;
  static constexpr std::size_t kScanCodes = std::size_t{machine::kKeyGroups} * 8;
  std::array<bool, kScanCodes> held_{};  // by PC-98 scan code
  bool tracking_mouse_ = false;
  bool mouse_left_ = false;
  bool mouse_right_ = false;
  bool dismissed_ = false;
  bool closed_ = false;
};

}  // namespace zorka::window
