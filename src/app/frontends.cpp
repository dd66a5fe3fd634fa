#include "app/frontends.hpp"

#include <array>
#include <string>

#ifdef ZORKA_HAVE_TERMINAL
#include "frontend/terminal/terminal_frontend.hpp"
#endif
#ifdef ZORKA_HAVE_WINDOW
#include "frontend/window/window_frontend.hpp"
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
  window::WindowOptions window;
  window.scale = options.scale;
  window.crt_aspect = options.crt_aspect;
  window.muted = options.mute;
  if (options.language == Language::en) window.title = window::WindowFrontend::kGameTitleEnglish;
  return window::open_window(window);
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
