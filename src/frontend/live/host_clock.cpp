/*
 * Takes the seconds count and the local wall time from a single clock reading, so the two agree.
 */
#include "frontend/live/host_clock.hpp"

#include <chrono>
#include <ctime>

namespace zorka::live {

StartTime host_start_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  long utc_offset = 0;
  // If the conversion fails, the offset stays 0 and the wall time is UTC; 3600 turns 12:00 into
  // 13:00.
  if (localtime_r(&seconds, &local) != nullptr) utc_offset = local.tm_gmtoff;
  StartTime start;
  start.seconds = static_cast<std::int64_t>(seconds);
  start.wall =
      std::chrono::floor<machine::CalendarClock::LocalTime>(now.time_since_epoch()) + std::chrono::seconds(utc_offset);
  return start;
}

}  // namespace zorka::live
