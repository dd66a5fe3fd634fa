/*
 * Rings the device once for each BEL byte in the console output through a listener, while follow()
 * reads the buzzer's pitch and passes on only changes.
 */
#include "frontend/live/sound_relay.hpp"

#include <algorithm>
#include <string_view>

#include "machine/interval_timer.hpp"

namespace zorka::live {

SoundRelay::SoundRelay(machine::Machine& machine, Device& device)
    : device_(device), target_(std::make_shared<Device*>(&device)) {
  machine.add_listener([target = std::weak_ptr<Device*>(target_), &machine](std::string_view bytes) {
    const auto bells = std::count(bytes.begin(), bytes.end(), '\a');
    if (bells == 0) return;
    if (const auto alive = target.lock()) {
      for (std::ptrdiff_t i = 0; i < bells; ++i) (*alive)->bell(machine.screen);
    }
  });
}

void SoundRelay::follow(const machine::Machine& machine) {
  const double hz = machine::buzzer_frequency(machine);
  // tone_hz_ starts at 0, so a first reading of 0 sends nothing to the device.
  if (hz == tone_hz_) return;
  tone_hz_ = hz;
  device_.tone(hz);
}

}  // namespace zorka::live
