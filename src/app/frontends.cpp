#include "app/frontends.hpp"

#include <array>
#include <string>

#ifdef ZORKA_HAVE_TERMINAL
#include "frontend/terminal/terminal_frontend.hpp"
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

constexpr FrontendEntry kFrontends[] = {
#ifdef ZORKA_HAVE_TERMINAL
    {"terminal", open_terminal},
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
