/*
 * Runs the live driver against a fake device whose clock and events the tests control, and checks
 * that keys, pauses, clocks, sound and pointer come out as the game expects. Events are queued
 * with a due time, and library calls that wait carry the device's clock forward to them. The last
 * test joins both frontends: a headless run makes up a key script and records its screens, then
 * the same script is tapped on the live driver, with and without key releases, and must show the
 * same screens.
 */
#include "frontend/live/live_driver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/interval_timer.hpp"
#include "platform/hardware_services.hpp"
#include "platform/library.hpp"
#include "support/fake_device.hpp"

using namespace std::chrono_literals;
using zorka::live::Event;
using zorka::live::HeldKeys;
using zorka::live::LiveDriver;
using zorka::live::StartTime;
using zorka::machine::kScanReturn;
using zorka::machine::kScanSpace;
using zorka::machine::Machine;
using zorka::machine::WaitFor;
using zorka::platform::Library;
using zorka::testing::FakeDevice;

namespace {
constexpr int kComma = 0x30;  // group 6 with SPACE
constexpr StartTime kStart{1'000'000, std::chrono::hours(24 * 365 * 30)};

// The order of the members matters: the driver is built from the machine and the device, the
// library from the driver, and the hardware services from the library, so each must follow what it
// refers to.
struct Rig {
  explicit Rig(bool releases) : device(releases) {}
  FakeDevice device;
  Machine machine;
  LiveDriver driver{machine, device, 42, kStart};
  Library lib{machine, driver};
  zorka::platform::HardwareServices hw{lib};
};
}  // namespace

TEST(LiveDriver, WithoutReleasesAKeyIsHeldForAMomentAfterEachPress) {
  Rig rig(false);
  rig.device.send(1s, {Event::key_down(kScanSpace), Event::character(' ')});
  rig.device.send(1s + 100ms, {Event::key_down(kScanSpace)});  // auto-repeat
  rig.lib.wait_space();
  EXPECT_EQ(rig.device.elapsed(), 1s);
  struct Look {
    std::chrono::milliseconds at;
    std::int16_t group_6;
  };
  // The prompt used the press up; the repeat holds the key again for a moment.
  for (const Look look : {Look{1099ms, 0x00}, Look{1249ms, 0x10}, Look{1250ms, 0x00}}) {
    // The two 1s terms cancel, leaving the time still to go in loop iterations of 2 microseconds:
    // from 1000 to 1099 ms is 99 ms, or 49,500 iterations. The repeat at 1100 ms holds for 150 ms,
    // so the key is down at 1249 ms and up at 1250 ms.
    rig.lib.pause_loop(
        static_cast<std::int32_t>((1s + look.at - 1s - rig.device.elapsed()) / LiveDriver::kLoopIteration));
    EXPECT_EQ(rig.device.elapsed(), look.at);
    EXPECT_EQ(rig.lib.key_sense(6), look.group_6) << "at " << look.at.count() << " ms";
  }
}

TEST(LiveDriver, WithReleasesAKeyIsHeldUntilItComesUp) {
  Rig rig(true);
  rig.device.send(1s, {Event::key_down(kScanSpace), Event::character(' ')});
  // With both keys down, group 6 reads 0x11 instead of SPACE's 0x10 alone.
  rig.device.send(1s, {Event::key_down(kComma)});
  rig.device.send(4s, {Event::key_up(kComma)});
  rig.device.send(9s, {Event::key_up(kScanSpace)});
  // SPACE with another key of its group ends no prompt; once the other key
  // is up, SPACE, down for seconds by now, does.
  rig.lib.wait_space();
  EXPECT_EQ(rig.device.elapsed(), 4s);
  EXPECT_LT(rig.device.waits, 5) << "no polling while the keys stay as they are";
  // This look falls at 4 + 3 = 7 s, before the release at 9 s; the next one, at 10 s, comes after
  // it.
  rig.lib.wait_seconds(3);
  EXPECT_EQ(rig.lib.key_sense(6), 0x10) << "still down, long after any hold time";
  rig.lib.wait_seconds(3);
  EXPECT_EQ(rig.lib.key_sense(6), 0x00);
}

TEST(LiveDriver, AKeyDownAndUpBeforeTheGameLooksIsSeenOnce) {
  for (const bool releases : {true, false}) {
    Rig rig(releases);
    // Down and up fall due at the same moment, so a driver that only looked at which keys are down
    // afterwards would miss the tap.
    rig.device.send(2s, {Event::key_down(kScanReturn), Event::character('\r'), Event::key_up(kScanReturn)});
    rig.lib.wait_return();
    EXPECT_EQ(rig.device.elapsed(), 2s) << releases;
    EXPECT_EQ(rig.lib.key_sense(3), 0x00) << "one tap ends one prompt";
  }
}

TEST(LiveDriver, TheDriverOwnsEveryClock) {
  Rig rig(true);
  rig.lib.seed_random();
  EXPECT_EQ(rig.lib.random_state(), 42U) << "the seed is the clock's low 8 bits at start-up";
  const std::int64_t start = rig.machine.clock.seconds;
  // The start may move forward by up to 255 seconds to make its low 8 bits equal the seed. Here
  // 1,000,000 ends in 64, so the one fitting value in the window is 1,000,234, which ends in 42.
  EXPECT_GE(start, kStart.seconds);
  EXPECT_LT(start, kStart.seconds + 256);
  std::int16_t h = 0, m = 0, s = 0;
  rig.hw.get_time(h, m, s);
  const int day_seconds_at_start = (h * 60 + m) * 60 + s;
  rig.hw.install_ticks();

  rig.lib.wait_seconds(3);
  rig.lib.pause_loop(250'000);  // half a second
  // 3 s plus 250,000 iterations of 2 microseconds is 3.5 s: the seconds clock shows the 3 whole
  // seconds, while the ticks, 10 ms each, count 350.
  EXPECT_EQ(rig.device.elapsed(), 3500ms) << "the pauses run on the device's clock";
  EXPECT_EQ(rig.machine.clock.seconds - start, 3);
  EXPECT_EQ(rig.hw.read_ticks(), 350U);
  rig.hw.get_time(h, m, s);
  EXPECT_EQ((h * 60 + m) * 60 + s, day_seconds_at_start + 3);
}

TEST(LiveDriver, TheBuzzersToneGoesToTheDevice) {
  Rig rig(true);
  rig.hw.tone(1);
  rig.lib.wait_seconds(1);
  rig.hw.tone(0);
  rig.lib.wait_seconds(1);
  // One entry for each change of tone; the seconds spent waiting add none.
  ASSERT_EQ(rig.device.tones.size(), 2U);
  EXPECT_NEAR(rig.device.tones[0], 440.0, 0.1);
  EXPECT_EQ(rig.device.tones[1], 0.0);
}

TEST(LiveDriver, ThePointerIsHeldOnTheScreenAndReportedOnlyWhenWanted) {
  Rig rig(true);
  rig.device.mouse = true;
  // Only the rig's device is used from here on. The machine, driver and library are built anew
  // once the device has its mouse.
  Machine machine;
  LiveDriver driver(machine, rig.device, 0, kStart);
  Library lib(machine, driver);
  zorka::platform::HardwareServices hw(lib);
  lib.wait_seconds(1);
  EXPECT_TRUE(rig.device.tracking.empty());
  ASSERT_EQ(hw.mouse_reset(), 1);
  // Due at once, but the driver picks it up only when the library next calls on it, here through
  // flush_keys. The position is clamped to the screen: 900 becomes 639 and -5 becomes 0.
  rig.device.send(rig.device.elapsed(), {Event::mouse(900, -5, true, false)});
  lib.flush_keys();
  EXPECT_EQ(rig.device.tracking, std::vector<bool>{true});
  EXPECT_EQ((std::array<int, 4>{hw.mouse_status(1), hw.mouse_status(2), hw.mouse_status(3), hw.mouse_status(4)}),
            (std::array{639, 0, 1, 0}));
}

TEST(HeadlessClocks, PausesMoveEveryClockAndNothingElseDoes) {
  const auto run = [] {
    Machine machine;
    machine.clock.seconds = 7;
    zorka::headless::ScriptDriver driver("x");
    Library lib(machine, driver);
    zorka::platform::HardwareServices hw(lib);
    hw.install_ticks();
    lib.pause_loop(1'000'000);
    lib.read_key();
    lib.wait_seconds(2);
    std::int16_t y = 0, mo = 0, d = 0, w = 0, h = 0, mi = 0, s = 0;
    hw.get_date(y, mo, d, w);
    hw.get_time(h, mi, s);
    return std::array<std::int64_t, 5>{machine.clock.seconds, hw.read_ticks(), y * 10000 + mo * 100 + d,
                                       (h * 60 + mi) * 60 + s, w};
  };
  const auto first = run();
  // The loop and the wait together account for two seconds: 7 + 2 = 9 on the machine's clock, 200
  // ticks of 10 ms, and second 2 of the day. The date packs as 1980 * 10000 + 1 * 100 + 1, and
  // weekday 2 is a Tuesday.
  EXPECT_EQ(first, (std::array<std::int64_t, 5>{9, 200, 19800101, 2, 2}));
  // A second run must match exactly, which it could not if the host's clock leaked in.
  EXPECT_EQ(run(), first);
}

namespace {

// The screens the game shows whenever it waits for the player.
using Screens = std::vector<std::string>;

// A headless run that makes up its key script as it goes: commands and
// digits at key reads, and at prompts mostly the key they ask for.
class PickingDriver : public zorka::headless::ScriptDriver {
 public:
  explicit PickingDriver(unsigned seed, std::size_t keys) : ScriptDriver(""), random_(seed), keys_(keys) {}
  void wait(Machine& machine, WaitFor what) override {
    // Clock waits are not waits for the player, so they record no screen and use up no key.
    if (what != WaitFor::clock_tick) {
      screens.push_back(machine.screen.text());
      if (script.size() < keys_) {
        const bool return_prompt = machine.screen.row_text(23).find("リターン") != std::string::npos;
        // Repeated characters act as weights: a prompt gets the key it asks for three times in
        // four and otherwise a 5, which tests that wrong keys are handled alike. At key reads, 2
        // has 4 chances in 21 and y has one.
        const char* const pool = what == WaitFor::key ? "2468246824681234565yn" : return_prompt ? "\r\r\r5" : "   5";
        const char key = pool[random_() % std::char_traits<char>::length(pool)];
        script.push_back(key);
        // The key must be appended before the base class waits, so that this very wait finds it.
        // After keys_ keys nothing more is added, and the script runs out.
        append(std::string(1, key));
      }
    }
    ScriptDriver::wait(machine, what);
  }
  Screens screens;
  std::string script;

 private:
  std::minstd_rand random_;
  std::size_t keys_;
};

// The same script tapped on a live device, one tap per key, each when the
// game waits for the player.
Screens play_live(int seed, const std::string& script, bool releases) {
  FakeDevice device(releases);
  Machine machine;
  LiveDriver driver(machine, device, seed, kStart);
  zorka::GameRun run(machine, driver);
  Screens screens;
  std::size_t next = 0;
  device.on_idle = [&](FakeDevice& d) {
    // Recorded before the check for the script's end, as PickingDriver does before its own limit,
    // so that the last wait counts in both lists.
    screens.push_back(machine.screen.text());
    if (next >= script.size()) return;
    const auto ch = static_cast<std::uint8_t>(script[next++]);
    const int scan = zorka::machine::scan_code_for(ch);
    std::vector<Event> tap = {Event::key_down(scan), Event::character(ch)};
    if (releases) tap.push_back(Event::key_up(scan));
    d.send(d.elapsed() + 1ms, tap);
  };
  run.run();
  return screens;
}

}  // namespace

TEST(LiveDriver, AKeyScriptTappedLiveShowsTheScreensOfTheHeadlessRun) {
  for (const int seed : {11, 42, 200}) {
    Machine machine;
    // The headless game takes its random seed from this clock, the live one from the driver's seed
    // argument. Both use the low 8 bits, so the seeds listed must stay below 256 for the runs to
    // match.
    machine.clock.seconds = seed;
    PickingDriver picking(static_cast<unsigned>(seed), 400);
    zorka::run_game(machine, picking);
    ASSERT_GT(picking.screens.size(), 100U) << "the game went on long enough";
    // With releases and without: a tap is one key either way, also where
    // prompts of the same key follow each other.
    for (const bool releases : {true, false}) {
      const Screens live = play_live(seed, picking.script, releases);
      // Equal sizes are asserted first because the loop indexes both lists by the same i.
      ASSERT_EQ(live.size(), picking.screens.size()) << "seed " << seed << ", releases " << releases;
      for (std::size_t i = 0; i < live.size(); ++i) {
        ASSERT_EQ(live[i], picking.screens[i]) << "seed " << seed << ", releases " << releases << ", wait " << i;
      }
    }
  }
}
