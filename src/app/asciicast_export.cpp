#include "app/asciicast_export.hpp"

#include <chrono>
#include <iostream>

#include "app/asciicast_painter.hpp"
#include "app/asciicast_writer.hpp"
#include "app/file_io.hpp"
#include "app/output_file.hpp"
#include "app/recording_file.hpp"
#include "app/replay_check.hpp"
#include "app/shown_text.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/live/virtual_device.hpp"

namespace zorka::app {
namespace {

// A device on a virtual clock that writes an event whenever it is shown
// something new: the screen's changes at the moment the game would have
// shown them, with the bells rung since.
class CastDevice : public live::VirtualDevice {
 public:
  explicit CastDevice(std::string& cast) : cast_(cast) {}

  void show(const machine::TextScreen& screen) override {
    std::string data = painter_.paint(screen);
    data.append(bells_, '\a');
    bells_ = 0;
    if (data.empty()) return;
    cast_ += asciicast_event(seconds(), data);
    last_event_ = seconds();
  }
  // The bell goes out with the next event, as the terminal would ring it
  // while showing that screen.
  void bell(const machine::TextScreen& /*screen*/) override { ++bells_; }

  [[nodiscard]] double last_event() const { return last_event_; }

 private:
  [[nodiscard]] double seconds() const { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

  std::string& cast_;
  AnsiScreenPainter painter_;
  std::size_t bells_ = 0;
  double last_event_ = 0;
};

}  // namespace

AsciicastResult recording_to_asciicast(const Recording& recording, const ReplayPace& pace,
                                       std::optional<Language> shown_in) {
  AsciicastResult result;
  result.cast = asciicast_header("zorka, maze " + std::to_string(recording.seed));
  machine::Machine machine;
  machine.clock.seconds = recording.seed;
  CastDevice device(result.cast);
  headless::ScriptDriver driver(machine, device, recorded_keys(recording), pace);
  GameRun run(machine, driver, replay_texts(recording, shown_in));
  {
    ReplayChecker checker(recording, run.game, [&driver] { return driver.taken(); });
    result.status = run.run();
    result.status = checker.finish(run.ended(), result.status);
    result.desync = checker.desync();
  }
  device.show(machine.screen);
  result.seconds = device.last_event();
  return result;
}

int run_asciicast_export(const Options& options) {
  const Recording recording = load_recording(options.replay_file);
  // Written beside its name and moved into place only once the replay has
  // gone as recorded: a cast of a replay that disagreed is not kept.
  OutputFile out(options.asciicast_file, OutputKind::new_name);
  ReplayPace pace;
  pace.speed = options.speed;
  const AsciicastResult result = recording_to_asciicast(recording, pace, options.language);
  if (result.desync) {
    std::cerr << "zorka: " << recording_message(options.replay_file, *result.desync) << '\n';
    return result.status;
  }
  out.write(result.cast);
  if (!out.commit()) throw FileError(out.failure());
  if (result.status == kExitKeysRanOut) {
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
