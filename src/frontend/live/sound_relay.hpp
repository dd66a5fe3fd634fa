// The machine's sound on a device: every BEL in the console stream rings
// the device's bell at once, the screen shown first; the buzzer's steady
// tone follows the machine's buzzer whenever the driver looks.
#pragma once

#include <memory>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::live {

class SoundRelay {
 public:
  SoundRelay(machine::Machine& machine, Device& device);
  SoundRelay(const SoundRelay&) = delete;
  SoundRelay& operator=(const SoundRelay&) = delete;

  // Starts, changes or stops the device's tone to match the buzzer. The
  // game never waits for sound, so a tone that starts and stops between
  // two looks is never heard, as it would last no time.
  void follow(const machine::Machine& machine);

 private:
  Device& device_;
  // The machine keeps its listeners for good; this is how the bell listener
  // finds the device, and finds nothing once the relay has gone.
  std::shared_ptr<Device*> target_;
  double tone_hz_ = 0;
};

}  // namespace zorka::live
