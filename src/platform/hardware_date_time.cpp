// The date and time services over the machine's calendar clock. The clock
// is the program's own: setting it never changes the host's system clock.
// The driver owns the time, so each service first has it bring the
// machine's time up to date.
// Values are checked whole, so an hour of 256 is refused rather than taken
// as hour 0 by keeping only its low byte.
#include "platform/hardware_services.hpp"

namespace zorka::platform {

std::int16_t HardwareServices::set_time(std::int16_t hour, std::int16_t minute, std::int16_t second) {
  lib_.driver().sync(machine_);
  return machine_.calendar.set_time(hour, minute, second) ? 1 : -1;
}

void HardwareServices::get_time(std::int16_t& hour, std::int16_t& minute, std::int16_t& second) {
  lib_.driver().sync(machine_);
  const machine::CalendarReading now = machine_.calendar.now();
  hour = static_cast<std::int16_t>(now.hour);
  minute = static_cast<std::int16_t>(now.minute);
  second = static_cast<std::int16_t>(now.second);
}

std::int16_t HardwareServices::set_date(std::int16_t year, std::int16_t month, std::int16_t day) {
  lib_.driver().sync(machine_);
  return machine_.calendar.set_date(year, month, day) ? 1 : -1;
}

void HardwareServices::get_date(std::int16_t& year, std::int16_t& month, std::int16_t& day, std::int16_t& weekday) {
  lib_.driver().sync(machine_);
  const machine::CalendarReading now = machine_.calendar.now();
  year = static_cast<std::int16_t>(now.year);
  month = static_cast<std::int16_t>(now.month);
  day = static_cast<std::int16_t>(now.day);
  weekday = static_cast<std::int16_t>(now.weekday);
}

}  // namespace zorka::platform
