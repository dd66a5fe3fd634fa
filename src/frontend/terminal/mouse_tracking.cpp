/*
 * Builds the string that puts a terminal back, and decides from its description whether it can
 * report the mouse.
 */
#include "frontend/terminal/mouse_tracking.hpp"

namespace zorka::terminal {

std::string restore_sequence(std::string_view reset, bool tracking) {
  std::string out;
  if (tracking) out += kMouseTrackingOff;
  out += reset;
  return out;
}

bool terminal_reports_mouse(std::string_view kmous, std::string_view term) {
  if (!kmous.empty()) return true;
  // Descriptions of xterm-compatible terminals without kmous still report.
  for (const std::string_view kind : {"xterm", "rxvt", "screen", "tmux", "kitty", "alacritty", "foot", "wezterm"}) {
    // A prefix match, so that xterm-256color or tmux-256color count too.
    if (term.starts_with(kind)) return true;
  }
  return false;
}

}  // namespace zorka::terminal
