#include <chrono>
#include <cstdint>
#include <thread>

#include "hardware_fixture.hpp"
#include "machine/interval_timer.hpp"

namespace zorka::testing {
namespace {
using namespace std::chrono_literals;

struct TicksTest : HardwareFixture {
  machine::TickCounter::TimePoint now{};
  TicksTest() {
    machine.ticks.set_time_source([this] { return now; });
  }
};

TEST_F(TicksTest, CountOnlyWhileInstalled) {
  EXPECT_EQ(hw.read_ticks(), 0U);
  now += 5s;
  EXPECT_EQ(hw.read_ticks(), 0U) << "not installed yet";

  hw.install_ticks();
  now += 1s;
  EXPECT_EQ(hw.read_ticks(), 100U);
  now += 9ms;
  EXPECT_EQ(hw.read_ticks(), 100U) << "a tick is 10 ms";
  now += 1ms;
  EXPECT_EQ(hw.read_ticks(), 101U);

  hw.remove_ticks();
  now += 3s;
  EXPECT_EQ(hw.read_ticks(), 101U) << "frozen once removed";

  hw.install_ticks();
  now += 250ms;
  EXPECT_EQ(hw.read_ticks(), 126U) << "counting goes on from where it stood";
  hw.install_ticks();  // a second install changes nothing
  now += 10ms;
  EXPECT_EQ(hw.read_ticks(), 127U);
}

TEST_F(TicksTest, ResetStartsAgainFromZero) {
  hw.install_ticks();
  now += 2s;
  hw.reset_ticks();
  EXPECT_EQ(hw.read_ticks(), 0U);
  now += 30ms;
  EXPECT_EQ(hw.read_ticks(), 3U);
  hw.remove_ticks();
  hw.reset_ticks();
  now += 1s;
  EXPECT_EQ(hw.read_ticks(), 0U);
}

TEST_F(TicksTest, TheCountWrapsAt32Bits) {
  hw.install_ticks();
  // 2^32 ticks of 10 ms is about 497 days.
  now += std::chrono::milliseconds(10LL * 0xFFFFFFFFLL);
  EXPECT_EQ(hw.read_ticks(), 0xFFFFFFFFU);
  now += 20ms;
  EXPECT_EQ(hw.read_ticks(), 1U);
}

TEST_F(TicksTest, TheRealClockAdvances) {
  machine::Machine fresh;  // the steady clock, no source given
  fresh.ticks.install();
  std::this_thread::sleep_for(30ms);
  EXPECT_GE(fresh.ticks.read(), 3U);
  fresh.ticks.remove();
}

TEST(IntervalTimer, ReloadGivesOneHundredTicksASecondOnEitherClock) {
  for (int clock_class = 1; clock_class <= 4; ++clock_class) {
    EXPECT_EQ(machine::timer_clock_hz(clock_class) / machine::tick_reload(clock_class), 100U) << clock_class;
  }
  EXPECT_EQ(machine::tick_reload(2), 0x4E00);
  EXPECT_EQ(machine::tick_reload(1), 0x6000);
}

}  // namespace
}  // namespace zorka::testing
