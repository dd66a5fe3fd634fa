/*
 * Sets the machine's clocks at the start and then moves them on by spans of running time.
 */
#include "frontend/live/machine_clocks.hpp"

namespace zorka::live {

void start_clocks(machine::Machine& machine, const StartTime& start, std::optional<int> seed) {
  std::int64_t seconds = start.seconds;
  // 1000 with seed 5 gains (5 - 1000) & 0xFF = 29, giving 1029, whose low byte is 5.
  if (seed) seconds += (*seed - seconds) & 0xFF;
  machine.clock.seconds = seconds;
  machine.calendar.set_wall_time(start.wall);
}

void advance_clocks(machine::Machine& machine, Clock::duration from, Clock::duration to) {
  if (to <= from) return;
  using std::chrono::floor;
  // Flooring each end keeps short steps from losing time: 0.9 s to 1.1 s counts one second.
  machine.clock.seconds += (floor<std::chrono::seconds>(to) - floor<std::chrono::seconds>(from)).count();
  machine.ticks.advance(std::chrono::duration_cast<machine::TickCounter::Duration>(to - from));
  using Wall = machine::CalendarClock::LocalTime;
  machine.calendar.advance(floor<Wall>(to) - floor<Wall>(from));
}

}  // namespace zorka::live
