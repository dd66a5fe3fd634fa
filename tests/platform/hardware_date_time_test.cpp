/*
 * Reads and sets the date and time of the services against a calendar clock that stands still
 * until a test advances it. The fixture places that clock just before a leap-day midnight, so a
 * small step carries the time to zero and the date to 29 February. Setting the date must leave the
 * time as it was and the other way round, and a refused value must change neither. The two tests
 * at the end build a machine of their own, without the fixture's wall time.
 */
#include <array>
#include <chrono>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using namespace std::chrono;
using LocalTime = machine::CalendarClock::LocalTime;

struct DateTimeTest : HardwareFixture {
  DateTimeTest() {
    // 2024 is a leap year, so two seconds after 23:59:58 comes 29 February and not 1 March.
    machine.calendar.set_wall_time(sys_days(year(2024) / 2 / 28).time_since_epoch() + hours(23) + minutes(59) +
                                   seconds(58));
  }
  // The wall-clock time moves only as the test moves it.
  void pass(LocalTime elapsed) { machine.calendar.advance(elapsed); }
  // The fourth number is the weekday counted from Sunday as 0, so a Wednesday reads 3.
  std::array<int, 4> date() {
    std::int16_t y = 0, m = 0, d = 0, w = 0;
    hw.get_date(y, m, d, w);
    return {y, m, d, w};
  }
  std::array<int, 3> time() {
    std::int16_t h = 0, m = 0, s = 0;
    hw.get_time(h, m, s);
    return {h, m, s};
  }
};

TEST_F(DateTimeTest, ReadsTheWallClockTimeUntilSet) {
  EXPECT_EQ(date(), (std::array{2024, 2, 28, 3}));  // a Wednesday
  EXPECT_EQ(time(), (std::array{23, 59, 58}));
  pass(seconds(2));
  EXPECT_EQ(date(), (std::array{2024, 2, 29, 4}));
  EXPECT_EQ(time(), (std::array{0, 0, 0}));
}

TEST_F(DateTimeTest, SetTimeChecksAndKeepsTheDate) {
  struct Case {
    std::int16_t h, m, s, result;
  };
  // An hour of 256 would pass for 0 if it were cut to a byte before the check.
  const Case cases[] = {
      {0, 0, 0, 1},   {23, 59, 59, 1}, {12, 30, 15, 1}, {24, 0, 0, -1}, {-1, 0, 0, -1},
      {0, 60, 0, -1}, {0, -1, 0, -1},  {0, 0, 60, -1},  {0, 0, -1, -1}, {256, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // Each case starts from 7:08:09, so what a refused call must leave behind is known whatever
    // the case before it did.
    ASSERT_EQ(hw.set_time(7, 8, 9), 1);
    EXPECT_EQ(hw.set_time(c.h, c.m, c.s), c.result) << c.h << ":" << c.m << ":" << c.s;
    if (c.result == 1) {
      EXPECT_EQ(time(), (std::array<int, 3>{c.h, c.m, c.s}));
    } else {
      EXPECT_EQ(time(), (std::array{7, 8, 9})) << "a refused time leaves the clock as it was";
    }
    EXPECT_EQ(date(), (std::array{2024, 2, 28, 3}));
  }
}

TEST_F(DateTimeTest, TheSetClockRunsOnWithTheHost) {
  ASSERT_EQ(hw.set_time(23, 59, 59), 1);
  pass(seconds(1));
  EXPECT_EQ(time(), (std::array{0, 0, 0}));
  EXPECT_EQ(date(), (std::array{2024, 2, 29, 4})) << "midnight moves the date on";
  // 25 hours from midnight on the 29th end at 01:00 on 1 March, and the weekday goes from 4 to 5.
  pass(hours(25));
  EXPECT_EQ(time(), (std::array{1, 0, 0}));
  EXPECT_EQ(date(), (std::array{2024, 3, 1, 5}));
}

TEST_F(DateTimeTest, SetDateChecksDaysOfTheMonthAndKeepsTheTime) {
  struct Case {
    std::int16_t y, m, d, result, weekday;
  };
  // The weekday of a refused row is only a filler, since accepted rows alone compare it. A month
  // or day of 257 would pass for 1 if cut to a byte.
  const Case cases[] = {
      {1980, 1, 1, 1, 2},    {2099, 12, 31, 1, 4},  {2000, 2, 29, 1, 2},   {2024, 2, 29, 1, 4},
      {1979, 12, 31, -1, 0}, {2100, 1, 1, -1, 0},   {2023, 2, 29, -1, 0},  {2100, 2, 29, -1, 0},
      {2024, 4, 31, -1, 0},  {2024, 0, 1, -1, 0},   {2024, 13, 1, -1, 0},  {2024, 1, 0, -1, 0},
      {2024, 1, 32, -1, 0},  {2024, 257, 1, -1, 0}, {2024, 1, 257, -1, 0}, {-1, 1, 1, -1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(hw.set_date(2010, 6, 15), 1);
    EXPECT_EQ(hw.set_date(c.y, c.m, c.d), c.result) << c.y << "-" << c.m << "-" << c.d;
    if (c.result == 1) {
      EXPECT_EQ(date(), (std::array<int, 4>{c.y, c.m, c.d, c.weekday}));
    } else {
      EXPECT_EQ(date(), (std::array{2010, 6, 15, 2})) << "a refused date leaves the clock as it was";
    }
    EXPECT_EQ(time(), (std::array{23, 59, 58}));
  }
}

TEST(HostClock, AClockNobodySetStartsOnTheFirstDayOfDos) {
  machine::Machine machine;
  QueueDriver driver;
  platform::Library lib{machine, driver};
  platform::HardwareServices hw{lib};
  std::int16_t y = 0, m = 0, d = 0, w = 0, h = 0, min = 0, s = 0;
  hw.get_date(y, m, d, w);
  hw.get_time(h, min, s);
  EXPECT_EQ((std::array<int, 7>{y, m, d, w, h, min, s}), (std::array{1980, 1, 1, 2, 0, 0, 0}));
}

TEST(HostClock, SettingTheDateLeavesTheHostsClockAlone) {
  machine::Machine machine;
  QueueDriver driver;
  platform::Library lib{machine, driver};
  platform::HardwareServices hw{lib};
  ASSERT_EQ(hw.set_date(1980, 1, 1), 1);
  ASSERT_EQ(hw.set_time(0, 0, 0), 1);
  std::int16_t y = 0, m = 0, d = 0, w = 0;
  hw.get_date(y, m, d, w);
  EXPECT_EQ((std::array<int, 3>{y, m, d}), (std::array{1980, 1, 1}));
  // A date setting that reached the host would make this year 1980 and fail the check below.
  const auto host_year = static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
  EXPECT_GE(host_year, 2024);
}

}  // namespace
}  // namespace zorka::testing
