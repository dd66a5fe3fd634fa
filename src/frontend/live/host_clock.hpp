// The host's clocks, read once when a live run starts: after that the live
// driver counts time on its device's clock.
#pragma once

#include "frontend/live/machine_clocks.hpp"

namespace zorka::live {

// The host's calendar time in whole seconds and its local wall-clock time.
StartTime host_start_time();

}  // namespace zorka::live
