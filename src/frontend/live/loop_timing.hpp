// How long the game's empty counting loops take in live play: the one figure
// that the live driver waits by and that replays play their pauses at.
#pragma once

#include <chrono>

namespace zorka::live {

// Real time per iteration of the game's counting loops.
inline constexpr std::chrono::steady_clock::duration kLoopIteration = std::chrono::microseconds(2);

}  // namespace zorka::live
