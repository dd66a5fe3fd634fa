// A live frontend opened for a game: its device, and the way back to how
// the user's terminal or desktop was.
#pragma once

#include "frontend/live/device.hpp"
#include "machine/text_screen.hpp"

namespace zorka::live {

class Frontend {
 public:
  Frontend() = default;
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;
  // Gives everything back, also when the game did not end.
  virtual ~Frontend() = default;

  virtual Device& device() = 0;
  // The game has ended: gives everything back, leaving the final screen
  // readable where the frontend can (a terminal keeps its text).
  virtual void finish(const machine::TextScreen& final_screen) = 0;
};

}  // namespace zorka::live
