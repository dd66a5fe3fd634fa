// The 100 Hz tick counter over the machine's interval timer model, and the
// machine's clock class, which sets the rate the interval timer runs at. The
// driver owns the time: each service first has it bring the machine's time
// up to date, so the count is the one of this moment.
#include "platform/hardware_services.hpp"

namespace zorka::platform {

std::int16_t HardwareServices::clock_class() { return static_cast<std::int16_t>(machine_.clock_class); }

void HardwareServices::install_ticks() {
  lib_.driver().sync(machine_);
  machine_.ticks.install();
}

void HardwareServices::remove_ticks() {
  lib_.driver().sync(machine_);
  machine_.ticks.remove();
}

void HardwareServices::reset_ticks() {
  lib_.driver().sync(machine_);
  machine_.ticks.reset();
}

std::uint32_t HardwareServices::read_ticks() {
  lib_.driver().sync(machine_);
  return machine_.ticks.read();
}

}  // namespace zorka::platform
