// The table of zorka's frontends, and how each is opened from the command
// line's options (or refused, where this build left it out).
#include "app/frontends.hpp"

#include <string>
#include <string_view>

#include "app/files/screenshot.hpp"
#include "app/files/shown_text.hpp"
#include "frontend/headless/headless_frontend.hpp"
#ifdef ZORKA_HAVE_TERMINAL
#include "frontend/terminal/terminal_frontend.hpp"
#endif
#ifdef ZORKA_HAVE_WINDOW
#include "frontend/window/window_frontend.hpp"
#include "frontend/window/window_settings.hpp"
#endif

namespace zorka::app {
namespace {

// A frontend left out of this build keeps its line in the table, so that
// --help is the same everywhere and its name gets a plain answer.
[[noreturn, maybe_unused]] void not_built(std::string_view name) {
  throw UsageError("this zorka was built without the " + std::string(name) + " frontend; try --headless");
}

// The keyboard protocol is on for replays too: their viewer's keys (q)
// arrive as characters either way.
std::unique_ptr<live::Frontend> open_terminal([[maybe_unused]] const Options& options) {
#ifdef ZORKA_HAVE_TERMINAL
  // A replay has no game to lose; a continued game is recorded.
  const bool recorded = !options.record_file.empty() || !options.continue_file.empty() || !options.replay_file.empty();
  return terminal::open_terminal(
      terminal::TerminalOptions{.keyboard_protocol = true, .mute = options.mute, .recorded = recorded});
#else
  not_built("terminal");
#endif
}

std::unique_ptr<live::Frontend> open_window([[maybe_unused]] const Options& options) {
#ifdef ZORKA_HAVE_WINDOW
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
  // A replay has no game to lose; a continued game is recorded.
  window.recorded = !options.record_file.empty() || !options.continue_file.empty() || !options.replay_file.empty();
  return window::open_window(window, settings_file);
#else
  not_built("window");
#endif
}

std::unique_ptr<live::Frontend> open_headless(const Options& /*options*/) { return headless::open_headless(); }

constexpr FrontendEntry kFrontends[] = {
    {"terminal", "this terminal, through ncursesw (the default)", open_terminal},
    {"window", "a window of its own (SDL2), the PC-98's 640x400 picture", open_window},
    {"headless", "no screen: keys from --keys, --replay or --continue", open_headless, false},
};

}  // namespace

std::span<const FrontendEntry> frontends() { return kFrontends; }

const FrontendEntry& find_frontend(std::string_view name) {
  std::string names;
  for (const FrontendEntry& entry : frontends()) {
    if (entry.name == name) return entry;
    names += names.empty() ? "" : ", ";
    names += entry.name;
  }
  throw UsageError("this zorka has no frontend named '" + shown(name) + "' (it has " + names + ")");
}

}  // namespace zorka::app
