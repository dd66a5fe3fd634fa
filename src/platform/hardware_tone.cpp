// Notes on the buzzer: the timer counter's divisor comes from a table of 12
// semitones from A upwards, halved for the second octave block and divided
// by three for the third.
#include <array>

#include "machine/interval_timer.hpp"
#include "platform/hardware_services.hpp"

namespace zorka::platform {
namespace {
// Divisors for a 2.4576 MHz timer clock, A (440 Hz) to G sharp. Entry 11 is
// 3185 (771.6 Hz), not the 3135 of an equal-tempered G; kept as it is.
constexpr std::array<std::uint16_t, 12> kNoteDivisors = {5585, 5274, 4975, 4699, 4436, 4187,
                                                         3951, 3729, 3521, 3321, 3185, 2957};
constexpr std::uint16_t kHighestNote = 36;
// About 2 kHz, the bell's normal pitch, on either timer clock.
constexpr std::uint16_t kDefaultDivisorSlow = 998;
constexpr std::uint16_t kDefaultDivisorFast = 1229;
}  // namespace

std::int16_t HardwareServices::tone(std::int16_t note) {
  const auto n = static_cast<std::uint16_t>(note);  // a negative note counts as a high one
  if (n > kHighestNote) {
    lib_.buzzer(0);
    return 1;
  }
  if (n == 0) {
    machine_.buzzer.divisor =
        machine::slow_timer_clock(machine_.clock_class) ? kDefaultDivisorSlow : kDefaultDivisorFast;
    lib_.buzzer(0);
    return 1;
  }
  const unsigned block = (n - 1U) / 12U;
  const unsigned entry = (n - 1U) % 12U;
  machine_.buzzer.divisor = static_cast<std::uint16_t>(kNoteDivisors[entry] / (block + 1U));
  lib_.buzzer(2);
  return 1;
}

}  // namespace zorka::platform
