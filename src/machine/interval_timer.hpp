// The interval timer's clock and what it gives the buzzer and the tick
// counter. Classes 2 and 3 run the timer at 1.9968 MHz, classes 1 and 4 at
// 2.4576 MHz.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"

namespace zorka::machine {

inline constexpr std::uint32_t kTimerClockFast = 2'457'600;  // Hz, clock classes 1 and 4
inline constexpr std::uint32_t kTimerClockSlow = 1'996'800;  // Hz, clock classes 2 and 3

constexpr bool slow_timer_clock(int clock_class) { return clock_class == 2 || clock_class == 3; }

constexpr std::uint32_t timer_clock_hz(int clock_class) {
  return slow_timer_clock(clock_class) ? kTimerClockSlow : kTimerClockFast;
}

// The timer counter's reload value for 100 interrupts a second.
constexpr std::uint16_t tick_reload(int clock_class) { return slow_timer_clock(clock_class) ? 0x4E00 : 0x6000; }

// The pitch the buzzer sounds at, in Hz: the timer clock over the counter's
// divisor (a divisor of 0 counts 65,536, as the counter does), or 0 while
// the buzzer is silent.
double buzzer_frequency(const Machine& machine);

}  // namespace zorka::machine
