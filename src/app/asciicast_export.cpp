#include "app/asciicast_export.hpp"

#include <iostream>

#include "app/asciicast_painter.hpp"
#include "app/asciicast_writer.hpp"
#include "app/file_io.hpp"
#include "app/output_file.hpp"
#include "app/recording_file.hpp"
#include "app/replay_check.hpp"
#include "app/shown_text.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::app {
namespace {

// Feeds the recorded keys like the headless driver and keeps the time the
// game would have taken, writing an event whenever the screen is shown.
class CastDriver : public machine::Driver {
 public:
  CastDriver(std::string keys, const ReplayPace& pace, std::string& cast)
      : keys_(std::move(keys)), pace_(pace), cast_(cast) {}

  void sync(machine::Machine& machine) override { keys_.sync(machine); }
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    frame(machine);
    seconds_ += pace_.wait_seconds(what);
    keys_.wait(machine, what);
  }
  void delay(machine::Machine& machine, std::int32_t iterations) override {
    frame(machine);
    seconds_ += pace_.loop_seconds(iterations);
  }

  // Writes what changed on the screen since the last event, if anything.
  void frame(machine::Machine& machine) {
    std::string data = painter_.paint(machine.screen);
    if (machine.screen.bells() != bells_) {
      data.append(machine.screen.bells() - bells_, '\a');
      bells_ = machine.screen.bells();
    }
    if (!data.empty()) cast_ += asciicast_event(seconds_, data);
    last_event_ = data.empty() ? last_event_ : seconds_;
  }

  [[nodiscard]] std::size_t taken() const { return keys_.taken(); }
  [[nodiscard]] double last_event() const { return last_event_; }

 private:
  headless::ScriptDriver keys_;
  const ReplayPace& pace_;
  std::string& cast_;
  AnsiScreenPainter painter_;
  std::uint64_t bells_ = 0;
  double seconds_ = 0;
  double last_event_ = 0;
};

}  // namespace

AsciicastResult recording_to_asciicast(const Recording& recording, const ReplayPace& pace) {
  AsciicastResult result;
  result.cast = asciicast_header("zorka, maze " + std::to_string(recording.seed));
  machine::Machine machine;
  machine.clock.seconds = recording.seed;
  CastDriver driver(recorded_keys(recording), pace, result.cast);
  platform::Library lib(machine, driver);
  Game game(lib);
  bool game_ended = false;
  {
    ReplayChecker checker(recording, game, [&driver] { return driver.taken(); });
    try {
      result.status = game.run();
      game_ended = true;
    } catch (const machine::InputEnded& ended) {
      result.status = ended.status;
    }
    result.status = checker.finish(game_ended, result.status);
    result.desync = checker.desync();
  }
  driver.frame(machine);
  result.seconds = driver.last_event();
  return result;
}

int run_asciicast_export(const Options& options) {
  const Recording recording = load_recording(options.replay_file);
  // Written beside its name and moved into place only once the replay has
  // gone as recorded: a cast of a replay that disagreed is not kept.
  OutputFile out(options.asciicast_file, OutputKind::new_name);
  ReplayPace pace;
  pace.speed = options.speed;
  const AsciicastResult result = recording_to_asciicast(recording, pace);
  if (result.desync) {
    std::cerr << "zorka: " << recording_message(options.replay_file, *result.desync) << '\n';
    return result.status;
  }
  out.write(result.cast);
  if (!out.commit()) throw FileError(out.failure());
  if (result.status == headless::kScriptExhausted) {
    // The cast is whole, but of a game that the recording does not finish.
    std::cerr << "zorka: "
              << (recording.cut ? cut_message(options.replay_file, recording, recording.keys.size())
                                : shown(options.replay_file) +
                                      ": the game was interrupted, so the cast ends before the game does")
              << '\n';
  }
  return result.status;
}

}  // namespace zorka::app
