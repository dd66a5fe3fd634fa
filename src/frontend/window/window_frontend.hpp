// The window opened for a game: an SDL2 window of its own as a live device.
#pragma once

#include <memory>
#include <string>

#include "frontend/live/frontend.hpp"
#include "frontend/window/window_device.hpp"

namespace zorka::window {

class WindowFrontend : public live::Frontend {
 public:
  // Opens the window; throws WindowError with a one-line message.
  explicit WindowFrontend(const WindowOptions& options) : title_(options.title), device_(options) {}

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
  WindowDevice device_;
};

inline std::unique_ptr<live::Frontend> open_window(WindowOptions options) {
  if (options.title.empty() || options.title == "zorka") options.title = WindowFrontend::kGameTitle;
  return std::make_unique<WindowFrontend>(options);
}

}  // namespace zorka::window
