/*
 * Derives the date and time from the sum of a wall time and an offset, both in milliseconds. A
 * reading changes neither; a successful setting rewrites the offset alone, so the clock runs on
 * from the new value as the wall time advances.
 */
#include "machine/calendar_clock.hpp"

namespace zorka::machine {
namespace {
using std::chrono::days;
using std::chrono::floor;
using std::chrono::hh_mm_ss;
using std::chrono::sys_days;
using std::chrono::year_month_day;
}  // namespace

CalendarReading CalendarClock::now() const {
  const LocalTime t = wall_ + offset_;
  // floor rounds down even before 1970, so what is left for the time of day is never negative and
  // stays under 24 hours.
  const sys_days day = floor<days>(std::chrono::sys_time<LocalTime>(t));
  const year_month_day date{day};
  const hh_mm_ss<LocalTime> time{t - day.time_since_epoch()};
  CalendarReading r;
  r.year = static_cast<int>(date.year());
  r.month = static_cast<int>(static_cast<unsigned>(date.month()));
  r.day = static_cast<int>(static_cast<unsigned>(date.day()));
  r.weekday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  r.hour = static_cast<int>(time.hours().count());
  r.minute = static_cast<int>(time.minutes().count());
  r.second = static_cast<int>(time.seconds().count());
  return r;
}

bool CalendarClock::set_time(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return false;
  }
  const LocalTime day_start = floor<days>(wall_ + offset_);
  const LocalTime wanted =
      day_start + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
  // With the wall at 10:00:00.250 and no offset yet, setting 09:30:00 gives -1,800,250 ms.
  offset_ = wanted - wall_;
  return true;
}

bool CalendarClock::set_date(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) {
    return false;  // a day the month does not have, such as 29 February 1981
  }
  const LocalTime current = wall_ + offset_;
  // The milliseconds are kept here, while set_time() starts its second afresh.
  const LocalTime time_of_day = current - floor<days>(current);
  offset_ = sys_days(date).time_since_epoch() + time_of_day - wall_;
  return true;
}

}  // namespace zorka::machine
