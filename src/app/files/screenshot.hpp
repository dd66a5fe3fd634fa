// A screenshot of a live game (the window's F12): the screen as the same
// PNG that --png writes, in the current folder, named by the local date and
// time (zorka-20261221-093005.png; -2, -3, ... after it when that name is
// taken). Never overwrites a file.
#pragma once

#include <ctime>
#include <string>

#include "machine/text_screen.hpp"

namespace zorka::app {

// The name for a screenshot taken at `when` (local time), before any -2.
std::string screenshot_name(std::time_t when);

// Writes the screenshot; returns the file's name, or throws FileError.
std::string save_screenshot(const machine::TextScreen& screen);

}  // namespace zorka::app
