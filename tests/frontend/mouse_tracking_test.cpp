/*
 * Checks that leaving the terminal also undoes mouse reporting if it was on, and which terminals
 * are taken to report the mouse.
 */
#include "frontend/terminal/mouse_tracking.hpp"

#include <gtest/gtest.h>

using namespace zorka::terminal;

TEST(MouseTracking, RestoreSwitchesTheReportsOffFirstWhenTheyAreOn) {
  const std::string reset = "\x1b[m\x1b[?25h\x1b[?1049l\r\n";
  EXPECT_EQ(restore_sequence(reset, false), reset);
  EXPECT_EQ(restore_sequence(reset, true), std::string(kMouseTrackingOff) + reset);
  // Off undoes each mode that on sets.
  for (const char* mode : {"1000", "1002", "1006"}) {
    // In these sequences h sets a private mode and l resets it.
    EXPECT_NE(kMouseTrackingOn.find(std::string("\x1b[?") + mode + "h"), std::string_view::npos) << mode;
    EXPECT_NE(kMouseTrackingOff.find(std::string("\x1b[?") + mode + "l"), std::string_view::npos) << mode;
  }
}

TEST(MouseTracking, TerminalsThatReportTheMouse) {
  // A mouse entry in the first argument is enough whatever the name; when it is empty, the
  // terminal's name decides.
  EXPECT_TRUE(terminal_reports_mouse("\x1b[<", "vt220"));  // the description says so
  EXPECT_TRUE(terminal_reports_mouse("", "xterm-256color"));
  EXPECT_TRUE(terminal_reports_mouse("", "tmux-256color"));
  EXPECT_FALSE(terminal_reports_mouse("", "vt100"));
  EXPECT_FALSE(terminal_reports_mouse("", "linux"));
  EXPECT_FALSE(terminal_reports_mouse("", "dumb"));
}
