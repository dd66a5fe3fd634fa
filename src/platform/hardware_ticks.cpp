// The 100 Hz tick counter over the machine's interval timer model.
#include "platform/hardware_services.hpp"

namespace zorka::platform {

void HardwareServices::install_ticks() { machine_.ticks.install(); }

void HardwareServices::remove_ticks() { machine_.ticks.remove(); }

void HardwareServices::reset_ticks() { machine_.ticks.reset(); }

std::uint32_t HardwareServices::read_ticks() { return machine_.ticks.read(); }

}  // namespace zorka::platform
