// --replay FILE: watch a recording in a live frontend.
#pragma once

#include "app/command_line.hpp"

namespace zorka::app {

// Returns the exit status: the game's, 3 when an unfinished recording ran
// out, 4 when the game disagreed with the recording, 0 when the viewer
// stopped the replay.
int run_replay_mode(const Options& options);

}  // namespace zorka::app
