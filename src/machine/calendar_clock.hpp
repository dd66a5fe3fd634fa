// The date and time of day as the system's clock services keep them. The
// wall-clock time runs as the frontend's driver moves it (the host's local
// time in live play, a virtual time headless); this reads no clock of its
// own. Setting the date or time never touches the host's clock: the machine
// keeps its own offset from the wall-clock time, so a change lasts for this
// run only and other programs are not disturbed.
#pragma once

#include <chrono>
#include <cstdint>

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
  // Where a clock that nobody has set stands: 1980-01-01 00:00:00, the
  // first day DOS knows.
  static constexpr LocalTime kUnsetWallTime = std::chrono::seconds(315'532'800);

  // The wall-clock time is now `wall` (the driver's reading, before this
  // machine's own setting).
  void set_wall_time(LocalTime wall) { wall_ = wall; }
  // The wall-clock time has moved on by `elapsed`.
  void advance(LocalTime elapsed) { wall_ += elapsed; }

  [[nodiscard]] CalendarReading now() const;
  // Sets the time of day to hour:minute:second.00, keeping the date. Refuses
  // (false, nothing changed) unless hour is 0..23, minute 0..59, second 0..59.
  bool set_time(int hour, int minute, int second);
  // Sets the date, keeping the time of day. Refuses (false, nothing changed)
  // unless year is 1980..2099 and the day exists in that month.
  bool set_date(int year, int month, int day);

  // How far this clock is from the wall-clock time.
  [[nodiscard]] LocalTime offset() const { return offset_; }

 private:
  LocalTime wall_ = kUnsetWallTime;
  LocalTime offset_{0};
};

}  // namespace zorka::machine
