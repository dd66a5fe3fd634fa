/*
 * Replays recordings through run_plan with a simulated device, so that pauses of many seconds are
 * measured without waiting for them. A game is first recorded headless to a temporary file and
 * loaded again, then watch plays it and gathers the status, the simulated time and the final
 * screen. The tests compare these with the recorded game and with the pauses worked out by hand.
 */
#include "app/replay/replay_driver.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "app/recording/recording_file.hpp"
#include "app/replay_fixture.hpp"
#include "app/run/game_plan.hpp"
#include "machine/exit_status.hpp"
#include "support/fake_device.hpp"

namespace {

using zorka::app::ReplayPace;
using zorka::testing::FakeDevice;
using namespace zorka;

// The status starts at -1 so that a result never filled in is not taken for success.
struct Watched {
  int status = -1;
  double seconds = 0;
  std::string screen;
  bool stopped = false;
};

// Plays a recording through the replay driver on a simulated clock, as
// every mode runs a replay.
Watched watch(const app::Recording& recording, double speed, FakeDevice& device) {
  ReplayPace pace;
  pace.speed = speed;
  machine::Machine machine;
  app::GamePlan plan;
  // The plan holds pointers to the caller's device and recording, so both must outlive the run.
  plan.replay_device = &device;
  plan.replay_pace = pace;
  plan.recording = &recording;
  plan.use = app::RecordingUse::check;
  const app::GameOutcome outcome = app::run_plan(machine, plan);
  Watched watched;
  watched.status = outcome.status;
  watched.stopped = outcome.end == app::GameEnd::stopped;
  watched.seconds = std::chrono::duration<double>(device.elapsed()).count();
  watched.screen = machine.screen.text();
  return watched;
}

TEST(ReplayDriver, PlaysAtTheGamesPaceAndFasterOnRequest) {
  zorka::testing::TempDir dir;
  const std::string path = dir.file("game.zrec");
  // Three digits, SPACE and one RETURN: the recording stops at the prologue's
  // second page, after its 3 + 5 + 5 seconds of pauses.
  const auto game = zorka::testing::record_game(11, "445 \r", path);
  const auto recording = app::load_recording(path);

  FakeDevice normal;
  const Watched once = watch(recording, 1, normal);
  EXPECT_EQ(once.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(once.screen, game.screen);
  // The three digits count as ordinary keys, SPACE and RETURN as answers to a prompt, each kind
  // with its own typing time.
  const double keys = 3 * ReplayPace::kKeySeconds + 2 * ReplayPace::kPromptSeconds;
  // The next key's typing moment passes before the recording is found empty.
  EXPECT_NEAR(once.seconds, 13 + keys + ReplayPace::kPromptSeconds, 0.01);
  EXPECT_GT(normal.shows, 5);

  FakeDevice fast;
  const Watched quick = watch(recording, 4, fast);
  EXPECT_EQ(quick.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(quick.screen, game.screen);
  // The speed divides the typing times as well as the pauses: at 4, the 13 seconds of pauses take
  // 3.25.
  EXPECT_NEAR(quick.seconds, once.seconds / 4, 0.01);
}

TEST(ReplayDriver, TheViewersKeysAreIgnoredExceptQ) {
  zorka::testing::TempDir dir;
  const std::string path = dir.file("game.zrec");
  const auto game = zorka::testing::record_game(11, "445 \r", path);
  const auto recording = app::load_recording(path);

  FakeDevice typing;  // keys that would change the game if it took them
  // Turns text into one character event for each byte.
  const auto types = [](std::string_view keys) {
    std::vector<zorka::live::Event> events;
    for (const char c : keys) events.push_back(zorka::live::Event::character(static_cast<std::uint8_t>(c)));
    return events;
  };
  typing.send(std::chrono::milliseconds(100), types("9"));
  typing.send(std::chrono::seconds(2), types(" \r66"));
  const Watched watched = watch(recording, 1, typing);
  EXPECT_EQ(watched.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(watched.screen, game.screen);

  FakeDevice quitting;
  // Five seconds fall well inside a replay with 13 seconds of pauses, so the key has to take
  // effect during playback.
  quitting.send(std::chrono::seconds(5), {zorka::live::Event::character('q')});
  const Watched stopped = watch(recording, 1, quitting);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.status, zorka::kExitSuccess);
  // The clock stands where q arrived: the rest of the recording is not played out first.
  EXPECT_NEAR(stopped.seconds, 5, 0.01);
}

}  // namespace
