// Plays the game in this terminal.
#pragma once

#include "app/command_line.hpp"

namespace zorka::app {

int run_play_mode(const Options& options);

}  // namespace zorka::app
