#include "frontend/terminal/terminal_driver.hpp"

#include <gtest/gtest.h>

#include "fake_presenter.hpp"
#include "platform/library.hpp"

using namespace std::chrono_literals;
using zorka::machine::Machine;
using zorka::platform::Library;
using zorka::terminal::TerminalDriver;
using zorka::testing::FakePresenter;

namespace {
struct Rig {
  FakePresenter terminal;
  Machine machine;
  TerminalDriver driver{machine, terminal, 77};
  Library lib{machine, driver};
};
}  // namespace

TEST(TerminalDriver, SeedSetsTheClocksLowBitsAtStartUp) {
  for (const int seed : {0, 77, 255}) {
    FakePresenter terminal;
    Machine machine;
    TerminalDriver driver(machine, terminal, seed);
    Library lib(machine, driver);
    lib.seed_random();
    EXPECT_EQ(lib.random_state(), static_cast<std::uint32_t>(seed));
  }
}

TEST(TerminalDriver, ReadKeyTakesOnlyKeysTypedAfterItAsked) {
  Rig rig;
  rig.terminal.send(0ms, "9");  // typed before the game asks: discarded
  rig.terminal.send(500ms, "\x1b[C");
  rig.driver.sync(rig.machine);  // the game is busy; the 9 arrives meanwhile
  EXPECT_EQ(rig.lib.read_key(), '6');
  EXPECT_GE(rig.terminal.shows, 1) << "the screen is shown before waiting";
  EXPECT_EQ(rig.terminal.shown_generation, rig.machine.screen.generation());
}

TEST(TerminalDriver, LoneEscapeArrivesAfterAShortWait) {
  Rig rig;
  rig.terminal.send(100ms, "\x1b");
  EXPECT_EQ(rig.lib.read_key(), 0x1B);
  EXPECT_LE(rig.terminal.elapsed(), 100ms + TerminalDriver::kEscapeWait + 1ms);
}

TEST(TerminalDriver, TapOfSpaceEndsAPromptAndAHeldSpaceRunsOn) {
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

TEST(TerminalDriver, PromptWaitsWithoutSpinningWhileAnotherKeyIsHeld) {
  Rig rig;
  // SPACE together with '.' (same key group) does not end the prompt; once
  // '.' has been let go of, the still-repeating SPACE does.
  rig.terminal.send(1s, ". ");
  rig.terminal.send(1s + 100ms, " ");
  rig.lib.wait_space();
  EXPECT_EQ(rig.terminal.elapsed(), 1s + zorka::terminal::HeldKeys::kHoldTime);
  EXPECT_LT(rig.terminal.waits, 10);
}

TEST(TerminalDriver, PausesRunOnTheRealClock) {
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

TEST(TerminalDriver, BellShowsTheScreen) {
  auto terminal = std::make_shared<FakePresenter>();
  Machine machine;
  zorka::terminal::ring_bells_on(machine, terminal);
  machine.output("A\a");
  EXPECT_EQ(terminal->bells, 1);
  EXPECT_EQ(terminal->shown_generation, machine.screen.generation());
  machine.output("BC");
  EXPECT_EQ(terminal->bells, 1);
  terminal.reset();
  machine.output("\a");  // the presenter has gone: nothing happens
}
