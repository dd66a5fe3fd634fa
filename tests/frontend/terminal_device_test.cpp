#include "frontend/terminal/terminal_device.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fake_presenter.hpp"
#include "frontend/live/live_driver.hpp"
#include "platform/hardware_services.hpp"
#include "platform/library.hpp"

using namespace std::chrono_literals;
using zorka::live::LiveDriver;
using zorka::machine::Machine;
using zorka::platform::Library;
using zorka::terminal::TerminalDevice;
using zorka::testing::FakePresenter;

// The terminal as a device under the live driver, as in play.
namespace {
struct Rig {
  FakePresenter terminal;
  TerminalDevice device{terminal};
  Machine machine;
  LiveDriver driver{machine, device, 77, zorka::live::StartTime{1'700'000'000}};
  Library lib{machine, driver};
};
}  // namespace

TEST(TerminalPlay, SeedSetsTheClocksLowBitsAtStartUp) {
  for (const int seed : {0, 77, 255}) {
    FakePresenter terminal;
    TerminalDevice device(terminal);
    Machine machine;
    LiveDriver driver(machine, device, seed, zorka::live::StartTime{1'700'000'000});
    Library lib(machine, driver);
    lib.seed_random();
    EXPECT_EQ(lib.random_state(), static_cast<std::uint32_t>(seed));
  }
}

TEST(TerminalPlay, ReadKeyTakesOnlyKeysTypedAfterItAsked) {
  Rig rig;
  rig.terminal.send(0ms, "9");  // typed before the game asks: discarded
  rig.terminal.send(500ms, "\x1b[C");
  rig.driver.sync(rig.machine);  // the game is busy; the 9 arrives meanwhile
  EXPECT_EQ(rig.lib.read_key(), '6');
  EXPECT_GE(rig.terminal.shows, 1) << "the screen is shown before waiting";
  EXPECT_EQ(rig.terminal.shown_generation, rig.machine.screen.generation());
}

TEST(TerminalPlay, LoneEscapeArrivesAfterAShortWait) {
  Rig rig;
  rig.terminal.send(100ms, "\x1b");
  EXPECT_EQ(rig.lib.read_key(), 0x1B);
  EXPECT_LE(rig.terminal.elapsed(), 100ms + TerminalDevice::kEscapeWait + 1ms);
}

TEST(TerminalPlay, TapOfSpaceEndsAPromptAndAHeldSpaceRunsOn) {
  Rig rig;
  rig.terminal.send(2s, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 2s);
  // The tap is over by the time the next prompt comes after a pause; keys
  // typed during the pause are thrown away.
  rig.terminal.send(2s + 300ms, "x");
  rig.lib.wait_seconds(1);
  rig.terminal.send(5s, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 5s);
  // SPACE held down: its auto-repeat keeps it down through the prompts that
  // follow, each after a short pause.
  rig.terminal.send(5s + 120ms, " ");
  rig.terminal.send(5s + 240ms, " ");
  for (int i = 1; i <= 3; ++i) {
    rig.lib.pause_loop(50'000);
    rig.lib.wait_space();
    EXPECT_EQ(rig.terminal.elapsed(), 5s + i * 100ms) << "prompt " << i;
  }
  // Let go: the next prompt waits for the next press.
  rig.terminal.send(7s, " ");
  rig.lib.pause_loop(50'000);
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 7s);
}

TEST(TerminalPlay, PromptWaitsWithoutSpinningWhileAnotherKeyIsHeld) {
  Rig rig;
  // SPACE together with '.' (same key group) does not end the prompt; once
  // '.' has been let go of, the still-repeating SPACE does.
  rig.terminal.send(1s, ". ");
  rig.terminal.send(1s + 100ms, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 1s + zorka::live::HeldKeys::kHoldTime);
  EXPECT_LT(rig.terminal.waits, 10);
}

TEST(TerminalPlay, ATerminalThatReportsReleasesHoldsKeysUntilTheirRelease) {
  Rig rig;
  EXPECT_FALSE(rig.device.reports_releases());
  // The keyboard protocol: SPACE down, then up, then down and held for two
  // seconds with no repeats.
  rig.terminal.send(1s, "\x1b[32u");
  rig.terminal.send(1s + 50ms, "\x1b[32;1:3u");
  rig.terminal.send(3s, "\x1b[32u");
  rig.terminal.send(5s, "\x1b[32;1:3u");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 1s);
  rig.lib.wait_seconds(2);
  EXPECT_TRUE(rig.device.reports_releases());
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 3s);
  rig.lib.wait_seconds(1);
  EXPECT_EQ(rig.lib.key_sense(6), 0x10) << "down for a second with no repeat, and still held";
  rig.lib.wait_seconds(2);
  EXPECT_EQ(rig.lib.key_sense(6), 0x00);
}

TEST(TerminalPlay, PausesRunOnTheRealClock) {
  Rig rig;
  rig.lib.wait_seconds(3);
  EXPECT_GT(rig.terminal.elapsed(), 2s);
  EXPECT_LE(rig.terminal.elapsed(), 3s);
  EXPECT_LE(rig.terminal.waits, 4) << "one wait per clock tick";

  const auto before = rig.terminal.elapsed();
  rig.lib.pause_loop(50'000);
  EXPECT_EQ(rig.terminal.elapsed() - before, 100ms);
  rig.lib.pause_loop(-5);
  EXPECT_EQ(rig.terminal.elapsed() - before, 100ms);
}

TEST(TerminalPlay, EachBellShowsTheScreenAndBeeps) {
  FakePresenter terminal;
  TerminalDevice device(terminal);
  Machine machine;
  {
    LiveDriver driver(machine, device, 0, zorka::live::StartTime{});
    machine.output("A\a");
    EXPECT_EQ(terminal.bells, 1);
    EXPECT_EQ(terminal.shown_generation, machine.screen.generation());
    machine.output("BC");
    EXPECT_EQ(terminal.bells, 1);
    machine.output("\a\a");
    EXPECT_EQ(terminal.bells, 3) << "bells in a row are separate beeps";
  }
  machine.output("\a");  // the driver has gone: nothing happens
  EXPECT_EQ(terminal.bells, 3);
}

namespace {
// A terminal that reports the mouse, 100 x 30, so the screen stands 10
// columns in and 2 lines down.
struct MouseRig {
  MouseRig() {
    terminal.mouse = true;
    terminal.layout = zorka::terminal::layout_view(30, 100, false);
  }
  FakePresenter terminal;
  TerminalDevice device{terminal};
  Machine machine;
  std::optional<LiveDriver> driver;
  std::optional<Library> lib;
  std::optional<zorka::platform::HardwareServices> hw;
  void start() {
    driver.emplace(machine, device, 0, zorka::live::StartTime{});
    lib.emplace(machine, *driver);
    hw.emplace(*lib);
  }
  // The pointer and buttons after the reports sent so far, as a caller sees them.
  std::array<int, 4> status() {
    return {hw->mouse_status(1), hw->mouse_status(2), hw->mouse_status(3), hw->mouse_status(4)};
  }
};
}  // namespace

TEST(TerminalPlay, MouseReportsMoveTheMouseThroughTheView) {
  MouseRig rig;
  rig.start();
  ASSERT_TRUE(rig.machine.mouse.present);
  ASSERT_EQ(rig.hw->mouse_reset(), 1);
  struct Step {
    const char* what;
    std::string report;
    std::array<int, 4> status;  // x, y, left, right
  };
  const Step steps[] = {
      // Terminal (21, 8) is cell (10, 5) of the screen: dots (80, 80).
      {"left press", "\x1b[<0;21;8M", {80, 80, 1, 0}},
      {"right press too", "\x1b[<2;21;8M", {80, 80, 1, 1}},
      {"motion with both held", "\x1b[<32;31;10M", {160, 112, 1, 1}},
      {"left release", "\x1b[<0;31;10m", {160, 112, 0, 1}},
      {"the wheel is no button and no motion", "\x1b[<64;50;20M\x1b[<65;50;20M", {160, 112, 0, 1}},
      {"release beyond the screen's corner", "\x1b[<2;1;1m", {0, 0, 0, 0}},
      {"press beyond the other corner", "\x1b[<0;100;30M\x1b[<0;100;30m", {632, 384, 0, 0}},
  };
  for (const Step& step : steps) {
    rig.terminal.send(0ms, step.report);
    EXPECT_EQ(rig.status(), step.status) << step.what;
  }
  // On a 24-line terminal showing rows 1 to 24, its top line is row 1.
  rig.terminal.layout = zorka::terminal::layout_view(24, 80, true);
  rig.terminal.send(0ms, "\x1b[<0;1;1M");
  EXPECT_EQ(rig.status(), (std::array{0, 16, 1, 0}));
  EXPECT_EQ(rig.terminal.tracking, std::vector<bool>{true}) << "switched on once";
  // Reports never type keys: the next key read is the one typed after them.
  rig.terminal.send(1s, "\x1b[<0;5;5m7");
  EXPECT_EQ(rig.lib->read_key(), '7');
}

TEST(TerminalPlay, MouseReportingIsOnlySwitchedOnWhenACallerAsks) {
  // The game reads keys and never resets the mouse: the terminal keeps its
  // own text selection.
  MouseRig asks_nothing;
  asks_nothing.start();
  asks_nothing.terminal.send(1s, "5");
  EXPECT_EQ(asks_nothing.lib->read_key(), '5');
  asks_nothing.lib->wait_seconds(2);
  EXPECT_TRUE(asks_nothing.terminal.tracking.empty());

  // A terminal without mouse reports: no mouse, and nothing switched.
  MouseRig no_mouse;
  no_mouse.terminal.mouse = false;
  no_mouse.start();
  EXPECT_FALSE(no_mouse.machine.mouse.present);
  EXPECT_EQ(no_mouse.hw->mouse_reset(), -1);
  no_mouse.terminal.send(0ms, "\x1b[<0;21;8M");
  EXPECT_EQ(no_mouse.status(), (std::array{0, 0, 0, 0}));
  EXPECT_TRUE(no_mouse.terminal.tracking.empty());
}
