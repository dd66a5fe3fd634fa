#include "app/frontends.hpp"

#include <array>
#include <string>

#include "app/files/screenshot.hpp"

#ifdef ZORKA_HAVE_TERMINAL
#include "frontend/terminal/terminal_frontend.hpp"
#endif
#ifdef ZORKA_HAVE_WINDOW
#include "frontend/window/window_frontend.hpp"
#include "frontend/window/window_settings.hpp"
#endif

namespace zorka::app {
namespace {

#ifdef ZORKA_HAVE_TERMINAL
// The keyboard protocol is on for replays too: their viewer's keys (q)
// arrive as characters either way.
std::unique_ptr<live::Frontend> open_terminal(const Options& options) {
  return terminal::open_terminal(terminal::TerminalOptions{.keyboard_protocol = true, .mute = options.mute});
}
#endif
#ifdef ZORKA_HAVE_WINDOW
std::unique_ptr<live::Frontend> open_window(const Options& options) {
  // The window as it was last left, and what the command line says.
  const std::string settings_file = window::settings_path();
  const window::WindowSettings remembered = window::load_settings(settings_file);
  window::WindowOptions window;
  window.scale = options.scale.value_or(remembered.scale);
  window.crt_aspect = options.crt_aspect.value_or(remembered.crt_aspect);
  window.full_screen = remembered.full_screen;
  window.volume = options.volume.value_or(remembered.volume);
  window.muted = options.mute;
  window.screenshot = save_screenshot;
  if (options.language == Language::en) window.title = window::WindowFrontend::kGameTitleEnglish;
  return window::open_window(window, settings_file);
}
#endif

constexpr FrontendEntry kFrontends[] = {
#ifdef ZORKA_HAVE_TERMINAL
    {"terminal", open_terminal},
#endif
#ifdef ZORKA_HAVE_WINDOW
    {"window", open_window},
#endif
    {"", nullptr},  // keeps the table well-formed when no frontend is built
};

}  // namespace

std::span<const FrontendEntry> live_frontends() { return {kFrontends, std::size(kFrontends) - 1}; }

const FrontendEntry& find_frontend(std::string_view name) {
  for (const FrontendEntry& entry : live_frontends()) {
    if (entry.name == name) return entry;
  }
  throw UsageError("this zorka was built without the " + std::string(name) + " frontend; try --headless");
}

}  // namespace zorka::app
