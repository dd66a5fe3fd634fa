// Small services: a key poll that neither waits nor flushes, the machine's
// clock class, and the sign and swap helpers.
#include "platform/hardware_services.hpp"

namespace zorka::platform {

std::int16_t HardwareServices::poll_key() {
  lib_.driver().sync(machine_);
  if (!machine_.keyboard.has_char()) {
    return 0;  // so a waiting character 0 looks like none
  }
  const std::uint8_t key = machine_.keyboard.take_char();
  if (lib_.on_key_taken) {
    lib_.on_key_taken(key);
  }
  return key;
}

std::int16_t HardwareServices::clock_class() { return static_cast<std::int16_t>(machine_.clock_class); }

std::int16_t HardwareServices::sign(std::int16_t n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

void HardwareServices::swap(std::int16_t& a, std::int16_t& b) {
  const std::int16_t kept = a;
  a = b;
  b = kept;
}

}  // namespace zorka::platform
