// The window opened for a game: an SDL2 window of its own as a live device.
#pragma once

#include <memory>
#include <string>

#include "frontend/live/frontend.hpp"
#include "frontend/window/window_device.hpp"
#include "frontend/window/window_settings.hpp"

namespace zorka::window {

class WindowFrontend : public live::Frontend {
 public:
  // Opens the window; throws WindowError with a one-line message. With a
  // `settings_file`, the window's scale, shape, full screen and volume are
  // written there as it closes, for the next run.
  explicit WindowFrontend(const WindowOptions& options, std::string settings_file = {})
      : title_(options.title),
        crt_aspect_(options.crt_aspect),
        settings_file_(std::move(settings_file)),
        device_(options) {}
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;
  ~WindowFrontend() override {
    if (!settings_file_.empty()) {
      save_settings(settings_file_, WindowSettings{.scale = device_.windowed_scale(),
                                                   .crt_aspect = crt_aspect_,
                                                   .full_screen = device_.full_screen(),
                                                   .volume = device_.volume()});
    }
  }

  live::Device& device() override { return device_; }
  // The final screen stays in the window, as the console kept the
  // farewell, until the player presses a key, clicks or closes it.
  void finish(const machine::TextScreen& final_screen) override {
    device_.set_title(title_ + " (over: any key closes the window)");
    device_.keep_open_until_dismissed(final_screen);
  }

  // The game's name on the title bar, in either text set.
  static constexpr const char* kGameTitle = "zorka: ミルトラン・「ゾルカ」　第２章";
  static constexpr const char* kGameTitleEnglish = "zorka: Miltran: \"Zorka\" Chapter 2";

 private:
  std::string title_;
  bool crt_aspect_;
  std::string settings_file_;
  WindowDevice device_;
};

// Opens the window with `options`; see WindowFrontend for `settings_file`.
inline std::unique_ptr<live::Frontend> open_window(WindowOptions options, std::string settings_file = {}) {
  if (options.title.empty() || options.title == "zorka") options.title = WindowFrontend::kGameTitle;
  return std::make_unique<WindowFrontend>(options, std::move(settings_file));
}

}  // namespace zorka::window
