// The date and time of day as the system's clock services keep them. Setting
// them never touches the host's clock: the program keeps its own offset from
// the host's local time, so a changed date or time lasts for this run only
// and other programs are not disturbed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zorka::machine {

struct CalendarReading {
  int year = 0;
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int weekday = 0;  // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class CalendarClock {
 public:
  // Local time as a count from 1970-01-01 00:00:00 on the local wall clock.
  using LocalTime = std::chrono::milliseconds;
  using TimeSource = std::function<LocalTime()>;

  // Replaces the host's clock (tests, or a frontend with a virtual clock).
  void set_time_source(TimeSource source) { source_ = std::move(source); }

  [[nodiscard]] CalendarReading now() const;
  // Sets the time of day to hour:minute:second.00, keeping the date. Refuses
  // (false, nothing changed) unless hour is 0..23, minute 0..59, second 0..59.
  bool set_time(int hour, int minute, int second);
  // Sets the date, keeping the time of day. Refuses (false, nothing changed)
  // unless year is 1980..2099 and the day exists in that month.
  bool set_date(int year, int month, int day);

  // How far this clock is from the host's local time.
  [[nodiscard]] LocalTime offset() const { return offset_; }

 private:
  [[nodiscard]] LocalTime host_now() const;

  TimeSource source_;
  LocalTime offset_{0};
};

// The host's local time, as CalendarClock counts it.
CalendarClock::LocalTime host_local_time();

}  // namespace zorka::machine
