/*
 * Counts ticks of 10 ms while the counter is installed, over a running time that the tests advance
 * by hand. Removing the counter freezes the count, installing it again goes on from there, and a
 * reset sets it to zero without starting or stopping it.
 */
#include <chrono>
#include <cstdint>

#include "hardware_fixture.hpp"
#include "machine/interval_timer.hpp"

namespace zorka::testing {
namespace {
using namespace std::chrono_literals;

// The machine's running time moves only as the test moves it.
struct TicksTest : HardwareFixture {
  void pass(machine::TickCounter::Duration elapsed) { machine.ticks.advance(elapsed); }
};

TEST_F(TicksTest, CountOnlyWhileInstalled) {
  EXPECT_EQ(hw.read_ticks(), 0U);
  pass(5s);
  EXPECT_EQ(hw.read_ticks(), 0U) << "not installed yet";

  hw.install_ticks();
  pass(1s);
  EXPECT_EQ(hw.read_ticks(), 100U);
  pass(9ms);
  EXPECT_EQ(hw.read_ticks(), 100U) << "a tick is 10 ms";
  // The 9 ms from before are kept, so one more completes a tick.
  pass(1ms);
  EXPECT_EQ(hw.read_ticks(), 101U);

  hw.remove_ticks();
  pass(3s);
  EXPECT_EQ(hw.read_ticks(), 101U) << "frozen once removed";

  hw.install_ticks();
  pass(250ms);
  // 101 ticks and the 25 from 250 ms; the 3 s spent removed add nothing.
  EXPECT_EQ(hw.read_ticks(), 126U) << "counting goes on from where it stood";
  hw.install_ticks();  // a second install changes nothing
  pass(10ms);
  EXPECT_EQ(hw.read_ticks(), 127U);
}

TEST_F(TicksTest, ResetStartsAgainFromZero) {
  hw.install_ticks();
  pass(2s);
  hw.reset_ticks();
  EXPECT_EQ(hw.read_ticks(), 0U);
  pass(30ms);
  EXPECT_EQ(hw.read_ticks(), 3U);
  hw.remove_ticks();
  // A reset after the removal must not start the counting again.
  hw.reset_ticks();
  pass(1s);
  EXPECT_EQ(hw.read_ticks(), 0U);
}

TEST_F(TicksTest, TheCountWrapsAt32Bits) {
  hw.install_ticks();
  // 2^32 ticks of 10 ms is about 497 days.
  pass(std::chrono::milliseconds(10LL * 0xFFFFFFFFLL));
  EXPECT_EQ(hw.read_ticks(), 0xFFFFFFFFU);
  // Two ticks past the largest value: the first wraps to 0, the second gives 1.
  pass(20ms);
  EXPECT_EQ(hw.read_ticks(), 1U);
}

TEST(IntervalTimer, ReloadGivesOneHundredTicksASecondOnEitherClock) {
  for (int clock_class = 1; clock_class <= 4; ++clock_class) {
    // This is a whole-number division, so a clock rate that is not an exact multiple of the reload
    // value still passes if the quotient rounds down to 100.
    EXPECT_EQ(machine::timer_clock_hz(clock_class) / machine::tick_reload(clock_class), 100U) << clock_class;
  }
  EXPECT_EQ(machine::tick_reload(2), 0x4E00);
  EXPECT_EQ(machine::tick_reload(1), 0x6000);
}

TEST_F(TicksTest, ClockClassIsTheMachinesSetting) {
  EXPECT_EQ(hw.clock_class(), 1);
  for (int c = 1; c <= 4; ++c) {
    machine.clock_class = c;
    EXPECT_EQ(hw.clock_class(), c);
  }
}

}  // namespace
}  // namespace zorka::testing
