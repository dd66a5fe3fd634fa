// The one run path's continuation: the recorded keys are replayed and
// checked before anything is written, the plan's driver is opened once the
// last of them is taken, and the sink sees the note, the new keys and how
// the game stopped, in that order.
#include "app/run/game_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording/recording_file.hpp"
#include "app/replay_fixture.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/exit_status.hpp"
#include "support/game_keys.hpp"

namespace {

using namespace zorka;
namespace zt = zorka::testing;

// What reaches the sink, one word a call.
class LoggingSink : public app::RecordingSink {
 public:
  // The log is borrowed, so the vector must outlive the sink. Sharing it lets the driver factory
  // in continue_with write "open" into the same sequence, which is how the tests see the order
  // between sink calls and the opening of the driver.
  explicit LoggingSink(std::vector<std::string>& log) : log_(log) {}
  void begin(std::uint8_t /*seed*/, Language /*language*/) override { log_.emplace_back("begin"); }
  void continued(std::string_view note) override { log_.emplace_back("note " + std::string(note)); }
  void key(std::uint8_t key, const app::Checkpoint& /*checkpoint*/) override {
    log_.push_back("key " + std::string(1, static_cast<char>(key)));
  }
  void end(const app::Checkpoint& /*checkpoint*/) override { log_.emplace_back("end"); }
  void interrupted() override { log_.emplace_back("interrupted"); }
  void sync() override { log_.emplace_back("sync"); }

 private:
  std::vector<std::string>& log_;
};

struct Continued {
  app::GameOutcome outcome;
  std::vector<std::string> log;
  std::string screen;
};

// Runs the plan on a fresh machine, so whatever stands on the final screen was produced by the
// replay and the keys after it. The sink and the driver factory both hold references into result,
// which is therefore declared before them; keys is borrowed too and has to last until run_plan
// returns.
Continued continue_with(const app::Recording& recording, const std::string& keys) {
  Continued result;
  LoggingSink sink(result.log);
  machine::Machine machine;
  app::GamePlan plan;
  plan.recording = &recording;
  plan.use = app::RecordingUse::continue_;
  plan.sink = &sink;
  plan.continuation_note = "# here\n";
  plan.driver = [&result, &keys](machine::Machine& /*machine*/) {
    result.log.emplace_back("open");
    return std::make_unique<headless::ScriptDriver>(keys);
  };
  result.outcome = app::run_plan(machine, plan);
  result.screen = machine.screen.text();
  return result;
}

TEST(GamePlan, AContinuedGameGoesOnAfterItsLastRecordedKey) {
  zt::TempDir dir;
  const std::string path = dir.file("game.zrec");
  // 300 bytes of script split as 200 recorded and 100 still to play; the whole walk is recorded
  // separately with the same seed, 42, as the reference.
  const std::string walk = zt::whole_game_keys().substr(0, 300);
  const std::string first = walk.substr(0, 200);
  zt::record_game(42, first, path);
  const app::Recording recording = app::load_recording(path);
  const auto whole = zt::record_game(42, walk, dir.file("whole.zrec"));
  const app::Recording whole_recording = app::load_recording(dir.file("whole.zrec"));

  const Continued continued = continue_with(recording, walk.substr(first.size()));
  EXPECT_TRUE(continued.outcome.continued);
  EXPECT_EQ(continued.outcome.status, kExitKeysRanOut);
  EXPECT_EQ(continued.outcome.end, app::GameEnd::interrupted);
  EXPECT_FALSE(continued.outcome.desync);
  EXPECT_EQ(continued.outcome.recorded_keys_taken, recording.keys.size());
  EXPECT_EQ(continued.screen, whole.screen);
  // The note, the driver, then the keys the whole game took after the
  // recorded ones, then how it stopped.
  std::vector<std::string> expected{"note # here\n", "open"};
  // Starts at the first index the short recording lacks: with 200 keys in it and 300 in the whole
  // one, indices 200 to 299 are expected. Replayed keys must not reach the sink a second time.
  for (std::size_t i = recording.keys.size(); i < whole_recording.keys.size(); ++i) {
    expected.push_back("key " + std::string(1, static_cast<char>(whole_recording.keys[i].key)));
  }
  expected.insert(expected.end(), {"interrupted", "sync"});
  // Four entries are fixed: the note, "open", "interrupted" and "sync". A fifth proves that at
  // least one new key was really compared.
  EXPECT_GT(expected.size(), 4U);
  EXPECT_EQ(continued.log, expected);
}

TEST(GamePlan, ARecordingThatDisagreesGoesNoFurtherAndWritesNothing) {
  zt::TempDir dir;
  const std::string path = dir.file("game.zrec");
  zt::record_game(42, zt::kWalkKeys, path);
  app::Recording recording = app::load_recording(path);
  ASSERT_GT(recording.keys.size(), 10U);
  // Flipping the lowest bit always gives a different value (6 becomes 7, 7 becomes 6), so the
  // ninth key's checkpoint cannot match. The size check above guarantees that this key exists and
  // that others follow it.
  recording.keys[8].checkpoint.rng = *recording.keys[8].checkpoint.rng ^ 1U;

  const Continued continued = continue_with(recording, "66");
  EXPECT_FALSE(continued.outcome.continued);
  EXPECT_EQ(continued.outcome.status, kExitReplayMismatch);
  ASSERT_TRUE(continued.outcome.desync);
  EXPECT_EQ(continued.outcome.desync->line, recording.keys[8].line);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty log.
  EXPECT_TRUE(continued.log.empty()) << continued.log.front();
}

// With nothing to replay, the script supplies each key from the title on, and the screen must
// equal that of an ordinary game with seed 42.
TEST(GamePlan, ARecordingWithNoKeysGoesOnFromTheStart) {
  app::Recording recording;
  recording.seed = 42;
  const Continued continued = continue_with(recording, zt::kWalkKeys);
  const auto whole = zt::record_game(42, zt::kWalkKeys, zt::TempDir().file("whole.zrec"));
  EXPECT_TRUE(continued.outcome.continued);
  EXPECT_EQ(continued.screen, whole.screen);
  ASSERT_GE(continued.log.size(), 2U);
  EXPECT_EQ(continued.log[0], "note # here\n");
  EXPECT_EQ(continued.log[1], "open");
}

}  // namespace
