/*
 * Turns the buzzer's divisor into a pitch: in clock class 1, a divisor of 2,400 gives 1,024 Hz.
 */
#include "machine/interval_timer.hpp"

namespace zorka::machine {

double buzzer_frequency(const Machine& machine) {
  if (!machine.buzzer.sounding) {
    return 0.0;
  }
  const std::uint32_t divisor = machine.buzzer.divisor == 0 ? 65'536U : machine.buzzer.divisor;
  return static_cast<double>(timer_clock_hz(machine.clock_class)) / static_cast<double>(divisor);
}

}  // namespace zorka::machine
