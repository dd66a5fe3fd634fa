// The terminal opened for a game: the real terminal as a live device.
#pragma once

#include <memory>

#include "frontend/live/frontend.hpp"
#include "frontend/terminal/terminal_device.hpp"
#include "frontend/terminal/terminal_screen.hpp"

namespace zorka::terminal {

class TerminalFrontend : public live::Frontend {
 public:
  // Opens the terminal; throws TerminalError with a one-line message.
  explicit TerminalFrontend(TerminalOptions options = {}) : screen_(options) {}

  live::Device& device() override { return device_; }
  TerminalScreen& screen() { return screen_; }
  // Restores the terminal, the final screen's text left in it.
  void finish(const machine::TextScreen& final_screen) override { screen_.close(final_screen); }

 private:
  TerminalScreen screen_;
  TerminalDevice device_{screen_};
};

inline std::unique_ptr<live::Frontend> open_terminal(TerminalOptions options = {}) {
  return std::make_unique<TerminalFrontend>(options);
}

}  // namespace zorka::terminal
