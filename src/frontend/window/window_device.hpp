// The window as a live device: the pixel renderer's picture in an SDL2
// window, physical key-down and key-up through the scan-code table, the
// characters the keys type as the PC-98 keyboard types them, the mouse in
// the picture's dots, and the buzzer through SDL audio.
//
// The window's own keys never reach the game: F11 and ALT+RETURN toggle
// full screen, F12 saves a screenshot, CTRL+Q is the power switch, which
// asks over the bottom line first. Closing the window or losing the
// display is a hang-up; SIGTERM, SIGHUP and the other ending signals end the game
// with the terminal's statuses.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/live/device.hpp"
#include "frontend/shared/pixel_screen.hpp"
#include "frontend/window/window_audio.hpp"
#include "frontend/window/window_signals.hpp"
#include "frontend/window/window_view.hpp"
#include "machine/keyboard.hpp"

namespace zorka::window {

// Saves a screenshot of the screen; returns the file's name for the title
// bar, or throws std::exception with a one-line reason.
using ScreenshotWriter = std::function<std::string(const machine::TextScreen&)>;

struct WindowOptions {
  std::string title = "zorka";
  int scale = 2;
  bool crt_aspect = false;  // the CRT's 4:3 picture instead of square dots
  bool muted = false;
  bool full_screen = false;
  int volume = 100;             // 0..100
  bool recorded = false;        // a recording keeps the game: the power switch's question says so
  ScreenshotWriter screenshot;  // F12; without one F12 does nothing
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
  // What a next run opens with: the scale last shown in a window and
  // whether it is full screen now.
  [[nodiscard]] int windowed_scale() const { return view_.windowed_scale(); }
  [[nodiscard]] bool full_screen() const { return view_.full_screen(); }
  [[nodiscard]] int volume() const { return audio_.volume(); }

 private:
  void take(const SDL_Event& event);
  void take_key(const SDL_KeyboardEvent& key, bool down);
  void take_mouse(int x, int y);
  void release_all_keys();
  // Ends the game when the window was closed, a signal came or the display
  // was lost; asks the power switch's question when it was pressed.
  void check_ending();
  // The power switch's question over the bottom line; true for "switch off".
  bool ask_power_off();
  void save_screenshot();
  // Redraws when the screen or its blink phase has changed since last shown.
  void present(bool force = false);
  void show_title();
  [[nodiscard]] shared::BlinkPhase blink_phase() const;
  [[nodiscard]] std::optional<live::Clock::time_point> next_blink() const;
  [[nodiscard]] bool screen_blinks() const;
  // The earliest of the deadline, the next blink, the title's note and the
  // audio device's next look.
  [[nodiscard]] std::optional<live::Clock::time_point> wake_time(std::optional<live::Clock::time_point> deadline);
  // Waits for one SDL event until `until` (forever without); true if one came.
  bool wait_event(SDL_Event& event, std::optional<live::Clock::time_point> until);

  std::uint32_t wake_event_;  // the SDL event type the signal watch pushes
  SignalWatch signals_;
  SdlVideo video_;
  WindowView view_;
  WindowAudio audio_;
  ScreenshotWriter screenshot_;
  std::string title_;
  bool recorded_ = false;
  std::string title_note_;  // said in the title bar for a moment
  std::optional<live::Clock::time_point> title_note_until_;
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
  bool power_switch_ = false;  // pressed, not yet asked
  bool screenshot_wanted_ = false;
};

}  // namespace zorka::window
