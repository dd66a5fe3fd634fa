// --replay FILE --asciicast OUT: a recording exported as an asciicast.
#pragma once

#include "app/command_line.hpp"

namespace zorka::app {

// Returns the exit status, as for a headless replay.
int run_asciicast_mode(const Options& options);

}  // namespace zorka::app
