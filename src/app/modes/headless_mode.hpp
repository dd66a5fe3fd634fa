// Runs a game with no terminal, from a key script, on a virtual clock.
#pragma once

#include "app/command_line.hpp"

namespace zorka::app {

// Returns the exit status: 0 when the game ended, 3 when the script ran out.
int run_headless_mode(const Options& options);

}  // namespace zorka::app
