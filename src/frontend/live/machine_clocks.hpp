// The machine's clocks as a driver moves them. The seconds clock, the 100 Hz
// tick counter and the calendar all follow the driver's own running time,
// so they never disagree, and a driver on a virtual time makes a whole run
// deterministic.
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::live {

// Where the clocks stand when a run starts.
struct StartTime {
  std::int64_t seconds = 0;                                                         // the seconds clock
  machine::CalendarClock::LocalTime wall = machine::CalendarClock::kUnsetWallTime;  // the calendar's wall-clock time
};

// Sets the clocks to `start`; with a seed, the seconds clock is moved on to
// the next reading whose low 8 bits are the seed, which is what the game
// seeds its generator from at start-up.
void start_clocks(machine::Machine& machine, const StartTime& start, std::optional<int> seed);

// The driver's running time has moved on from `from` to `to`: the seconds
// clock counts the whole seconds crossed, the tick counter and the calendar
// run on by the same time. Time never runs backwards: an earlier `to` does
// nothing.
void advance_clocks(machine::Machine& machine, Clock::duration from, Clock::duration to);

}  // namespace zorka::live
