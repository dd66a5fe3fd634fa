// The xterm mouse reporting a terminal is switched to while a caller wants
// the mouse: button presses and releases, motion with a button held, and
// the SGR report form (no limit on the coordinates, releases by button).
#pragma once

#include <string>
#include <string_view>

namespace zorka::terminal {

inline constexpr std::string_view kMouseTrackingOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseTrackingOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// What puts the terminal back: `reset`, after switching the mouse reports
// off when they are on.
std::string restore_sequence(std::string_view reset, bool tracking);

// Whether a terminal can report the mouse: its description names the mouse
// key (`kmous`), or its type is one of xterm's kind.
bool terminal_reports_mouse(std::string_view kmous, std::string_view term);

}  // namespace zorka::terminal
