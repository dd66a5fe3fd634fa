#include "frontend/terminal/terminal_device.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frontend/live/live_driver.hpp"
#include "platform/hardware_services.hpp"
#include "platform/library.hpp"
#include "support/fake_terminal.hpp"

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

TEST(TerminalPlay, ALateAnswerSentByteByByteTypesNothing) {
  // xterm's device attributes, arriving long after the start-up questions,
  // a byte at a time, then a key. Bytes further apart than the ESC may wait
  // leave the ESC a key of its own, but nothing of the rest.
  const std::string answer = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c";
  for (const auto apart : {30ms, 100ms}) {
    Rig rig;
    auto at = 100ms;
    for (const char c : answer) {
      rig.terminal.send(at, std::string(1, c));
      at += apart;
    }
    rig.terminal.send(at + 100ms, "7");
    if (apart > TerminalDevice::kEscapeWait) {
      EXPECT_EQ(rig.lib.read_key(), 0x1B);
    }
    EXPECT_EQ(rig.lib.read_key(), '7') << apart.count() << " ms apart";
  }
}

TEST(TerminalPlay, AnEscapeKeyLongBeforeABracketLeavesTheBracketAKey) {
  // ESC, a long pause, then [ and a digit typed: keys, not a late sequence.
  Rig rig;
  rig.terminal.send(100ms, "\x1b");
  EXPECT_EQ(rig.lib.read_key(), 0x1B);
  rig.terminal.send(3s, "[");
  EXPECT_EQ(rig.lib.read_key(), '[');
  rig.terminal.send(4s, "6");
  EXPECT_EQ(rig.lib.read_key(), '6');
}

TEST(TerminalPlay, OneTapEndsOnePrompt) {
  Rig rig;
  // A prompt straight after a prompt (as after a battle's last hit) waits
  // for a press of its own, with RETURN as with SPACE.
  rig.terminal.send(2s, "\r");
  rig.terminal.send(3s, "\r");
  rig.lib.wait_return();
  EXPECT_EQ(rig.terminal.elapsed(), 2s);
  rig.lib.wait_return();
  EXPECT_EQ(rig.terminal.elapsed(), 3s) << "the first tap answered the second prompt too";
  rig.terminal.send(4s, " ");
  rig.terminal.send(5s, " ");
  rig.lib.wait_space();
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 5s);
  // Keys typed during a pause are thrown away, and the tap is over by the
  // time the next prompt comes after the pause.
  rig.terminal.send(5s + 300ms, " ");
  rig.lib.wait_seconds(1);
  rig.terminal.send(7s, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 7s);
  // A tap just before a prompt begins still ends it.
  rig.terminal.send(8s, "\r");
  rig.terminal.send(8s + 20ms, "x");
  rig.lib.wait_seconds(1);
  rig.lib.pause_loop(25'000);
  rig.lib.wait_return();
  EXPECT_EQ(rig.terminal.elapsed(), 8s + 50ms);
}

TEST(TerminalPlay, AHeldKeyRunsThroughPromptsAtTheRepeatPace) {
  Rig rig;
  // A keyboard's auto-repeat: the press, the first repeat 500 ms later,
  // then 30 a second.
  rig.terminal.send(1s, " ");
  for (int i = 0; i < 4; ++i) rig.terminal.send(1500ms + i * 33ms, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 1s);
  for (int i = 0; i < 4; ++i) {
    rig.lib.wait_space();
    EXPECT_EQ(rig.terminal.elapsed(), 1500ms + i * 33ms) << "prompt after repeat " << i;
  }
  // Let go: the next prompt waits for the next press.
  rig.terminal.send(4s, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 4s);
}

TEST(TerminalPlay, WithTheKeyboardProtocolAKeyIsDownUntilItsRelease) {
  FakePresenter terminal;
  terminal.protocol = true;
  TerminalDevice device(terminal);
  Machine machine;
  LiveDriver driver(machine, device, 0, zorka::live::StartTime{1'700'000'000});
  Library lib(machine, driver);
  EXPECT_TRUE(device.reports_releases()) << "from the start, before any release came";
  const std::string space = "\x1b[32u";
  const std::string space_up = "\x1b[32;1:3u";
  const std::string comma = "\x1b[44u";
  const std::string comma_up = "\x1b[44;1:3u";
  // SPACE held with the comma (same group) does not end the prompt, for as
  // long as the comma is down, however long; releasing the comma does.
  terminal.send(1s, space + comma);
  terminal.send(3s, comma_up);
  terminal.send(3s + 100ms, space_up);
  lib.wait_space();
  EXPECT_EQ(terminal.elapsed(), 3s);
  EXPECT_LT(terminal.waits, 10) << "no spinning while both are down";
  lib.wait_seconds(1);
  // A tap (released within a tap's length) answers one prompt only.
  terminal.send(5s, space);
  terminal.send(5s + 80ms, space_up);
  terminal.send(7s, space);
  lib.wait_space();
  EXPECT_EQ(terminal.elapsed(), 5s);
  lib.wait_space();
  EXPECT_EQ(terminal.elapsed(), 7s) << "one tap answered two prompts";
  // Kept down past a tap's length: really held, through every prompt until
  // the release.
  terminal.send(9s, space_up);
  terminal.send(10s, space);
  terminal.send(10s + 50ms, space_up);
  for (int i = 0; i < 3; ++i) {
    lib.wait_space();
    EXPECT_EQ(terminal.elapsed(), 7s + zorka::live::HeldKeys::kHoldTime) << "prompt " << i;
  }
  lib.wait_seconds(2);
  lib.wait_space();
  EXPECT_EQ(terminal.elapsed(), 10s) << "still down after its release";
  // Plain text while the protocol is on (a paste) has no release to come: a tap.
  terminal.send(12s, ",");
  terminal.send(12s + 500ms, space);
  lib.wait_seconds(1);
  lib.wait_space();
  EXPECT_EQ(terminal.elapsed(), 12s + 500ms) << "a pasted comma stays down";
}

TEST(TerminalPlay, BreakKeysNeverReachTheGame) {
  Rig rig;
  rig.terminal.send(1s, "\x03\x1a\x1c");
  rig.terminal.send(2s, "5");
  EXPECT_EQ(rig.lib.read_key(), '5');
  EXPECT_EQ(rig.terminal.elapsed(), 2s);
}

TEST(TerminalPlay, PowerSwitchAsksAndEndsTheGameAsSigtermDoes) {
  Rig rig;
  rig.terminal.send(1s, "\x11");
  rig.terminal.send(2s, "5");
  EXPECT_EQ(rig.lib.read_key(), '5') << "answered no: the game goes on, and the switch typed nothing";
  EXPECT_EQ(rig.terminal.power_off_asks, 1);
  rig.terminal.power_off_answer = true;
  rig.terminal.send(3s, "\x11");
  try {
    rig.lib.wait_space();
    FAIL() << "the power switch did not end the game";
  } catch (const zorka::machine::InputEnded& ended) {
    EXPECT_EQ(ended.status, zorka::kExitPowerOff);
  }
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
