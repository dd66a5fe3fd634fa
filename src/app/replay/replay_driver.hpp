// Plays a recording back on a live device: the recorded keys go to the game
// one by one at a typing pace, the game's pauses last as long as in play,
// and the clock is the replay's own, so all of it runs faster with a higher
// speed. Keys the viewer presses are ignored, except q (or CTRL+C), which
// stops the replay.
#pragma once

#include <cstddef>
#include <string>

#include "app/replay/replay_pace.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::app {

class ReplayDriver : public headless::ScriptDriver {
 public:
  ReplayDriver(machine::Machine& machine, live::Device& device, std::string keys, const headless::ScriptPace& pace)
      : ScriptDriver(machine, device, std::move(keys), pace) {}

  // Something the viewer did while the device could not show the replay (a
  // terminal too small): q (or CTRL+C) stops it there too.
  void viewer_meanwhile(const live::Event& event) { viewer_event(event); }

  // Number of recorded keys handed to the game so far.
  [[nodiscard]] std::size_t fed() const { return taken(); }
  // True when the viewer stopped the replay.
  [[nodiscard]] bool stopped() const { return stopped_; }

 protected:
  void viewer_event(const live::Event& event) override;

 private:
  bool stopped_ = false;
};

}  // namespace zorka::app
