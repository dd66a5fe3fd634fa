// The one run path: the driver a plan asks for, the recorder and the replay
// checker on the library's key hook, and the continuation of a recorded game.
#include "app/run/game_plan.hpp"

#include <ctime>
#include <utility>

#include "app/recorder/recording_session.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "app/replay/replay_driver.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::app {
namespace {

// Replays the recorded keys of a continued game with no device: no pauses,
// no sound, nothing shown. Once the game has taken the last of them, play
// goes on with the driver that `open` makes, from the next call on.
class ContinuingDriver : public machine::Driver {
 public:
  explicit ContinuingDriver(std::string keys) : replay_(std::move(keys)) {}

  // `replayed` tells when the game has taken the last recorded key.
  void play_on_with(std::function<bool()> replayed, DriverOpener open) {
    replayed_ = std::move(replayed);
    open_ = std::move(open);
  }

  void sync(machine::Machine& machine) override { current(machine).sync(machine); }
  void wait(machine::Machine& machine, machine::WaitFor what) override { current(machine).wait(machine, what); }
  void delay(machine::Machine& machine, std::int32_t iterations) override {
    current(machine).delay(machine, iterations);
  }

  [[nodiscard]] std::size_t fed() const { return replay_.taken(); }
  [[nodiscard]] bool playing_on() const { return after_ != nullptr; }

 private:
  machine::Driver& current(machine::Machine& machine) {
    // Opened once only, even should the opener come back here: a second
    // opening would write the continuation note twice.
    if (!opened_ && replayed_()) {
      opened_ = true;
      after_ = open_(machine);
    }
    return after_ ? *after_ : static_cast<machine::Driver&>(replay_);
  }

  headless::ScriptDriver replay_;
  std::function<bool()> replayed_;
  DriverOpener open_;
  bool opened_ = false;
  std::unique_ptr<machine::Driver> after_;
};

// The status says that the game's input ran its course: the game ended, the
// keys ran out, or the checker stopped it (not the player or the viewer
// going away), so what the recording says about the rest still counts.
bool ran_its_course(bool game_ended, int status) {
  return game_ended || status == kExitKeysRanOut || status == kExitReplayMismatch;
}

}  // namespace

std::optional<std::string> why_not_continued(const Recording& recording) {
  if (recording.ended) {
    return "this game is over (it ended on line " + std::to_string(recording.end_line) + "); watch it with --replay";
  }
  if (recording.cut) {
    // Appending after half a line would make the whole file unreadable.
    return "line " + std::to_string(recording.cut->line) + ": " + recording.cut->message +
           "; a recording cut off cannot be continued (watch it with --replay)";
  }
  return std::nullopt;
}

std::string continuation_note(std::string_view frontend) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char when[32] = "an unknown time";
  if (::gmtime_r(&now, &utc) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return "# continued " + std::string(when) + " in the " + std::string(frontend) + " frontend\n";
}

GameOutcome run_plan(machine::Machine& machine, const GamePlan& plan) {
  const Recording* recording = plan.use == RecordingUse::none ? nullptr : plan.recording;
  machine.clock.seconds = recording ? recording->seed : plan.clock_seconds;

  // The driver: the plan's own, the recorded keys on the replay device, or
  // the recorded keys and then the plan's own.
  std::unique_ptr<machine::Driver> driver;
  ReplayDriver* replay = nullptr;
  ContinuingDriver* continuing = nullptr;
  if (!recording) {
    driver = plan.driver(machine);
  } else if (plan.use == RecordingUse::check) {
    auto owned =
        std::make_unique<ReplayDriver>(machine, *plan.replay_device, recorded_keys(*recording), plan.replay_pace);
    replay = owned.get();
    driver = std::move(owned);
    if (plan.follow_replay) plan.follow_replay([replay] { return replay->fed(); });
  } else {
    auto owned = std::make_unique<ContinuingDriver>(recorded_keys(*recording));
    continuing = owned.get();
    driver = std::move(owned);
  }

  GameRun run(machine, *driver, *plan.texts);
  // Both hook the library's key hook: the checker while recorded keys are
  // taken, the session from the first key played.
  std::optional<ReplayChecker> checker;
  std::optional<RecordingSession> session;
  if (!recording) {
    if (plan.sink) session.emplace(run.game, *plan.sink, static_cast<std::uint8_t>(machine.clock.seconds & 0xFF));
  } else if (replay) {
    checker.emplace(*recording, run.game, [replay] { return replay->fed(); });
    // q stops the replay also while the device cannot show it.
    plan.replay_device->on_hidden_events([replay](const live::Event& event) { replay->viewer_meanwhile(event); });
  } else {
    checker.emplace(*recording, run.game, [continuing] { return continuing->fed(); });
    continuing->play_on_with([&checker, recording] { return checker->keys_taken() == recording->keys.size(); },
                             [&](machine::Machine& on) {
                               // The note goes in before the first new key, and only once the
                               // recorded game has been replayed as it was.
                               if (plan.sink) {
                                 session.emplace(run.game, *plan.sink, plan.continuation_note,
                                                 same_screens(*recording, run.game.texts), recording->version);
                               }
                               return plan.driver(on);
                             });
  }

  GameOutcome outcome;
  int status = run.run();
  const bool game_ended = run.ended();
  if (replay) plan.replay_device->on_hidden_events(nullptr);
  outcome.continued = continuing != nullptr && continuing->playing_on();
  if (replay != nullptr && replay->stopped()) {
    outcome.end = GameEnd::stopped;
  } else if (game_ended) {
    outcome.end = GameEnd::ended;
  }
  if (session) {
    if (game_ended) {
      session->game_ended();
    } else {
      plan.sink->interrupted();
    }
    session.reset();
    plan.sink->sync();
  }
  // A recording that was replayed only as far as the player or the viewer
  // let it is not judged on the rest; one that went on was judged key by
  // key up to its last.
  if (checker && !outcome.continued && outcome.end != GameEnd::stopped && ran_its_course(game_ended, status)) {
    status = checker->finish(game_ended, status);
  }
  if (checker) {
    outcome.desync = checker->desync();
    outcome.recorded_keys_taken = checker->keys_taken();
  }
  outcome.status = status;
  return outcome;
}

}  // namespace zorka::app
