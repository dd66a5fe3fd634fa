// A key poll that neither waits nor flushes the type-ahead.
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

}  // namespace zorka::platform
