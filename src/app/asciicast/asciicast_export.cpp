// A recording replayed on a virtual device that writes each new screen as an asciicast event.
#include "app/asciicast/asciicast_export.hpp"

#include <chrono>
#include <iostream>

#include "app/asciicast/asciicast_writer.hpp"
#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/files/shown_text.hpp"
#include "app/recording/recording_file.hpp"
#include "app/run/game_plan.hpp"
#include "frontend/live/virtual_device.hpp"
#include "frontend/shared/ansi_screen_painter.hpp"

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
  shared::AnsiScreenPainter painter_;
  std::size_t bells_ = 0;
  double last_event_ = 0;
};

}  // namespace

AsciicastResult recording_to_asciicast(const Recording& recording, const ReplayPace& pace,
                                       std::optional<Language> shown_in) {
  AsciicastResult result;
  result.cast = asciicast_header("zorka, maze " + std::to_string(recording.seed));
  machine::Machine machine;
  CastDevice device(result.cast);
  GamePlan plan;
  plan.replay_device = &device;
  plan.replay_pace = pace;
  plan.recording = &recording;
  plan.use = RecordingUse::check;
  plan.texts = &replay_texts(recording, shown_in);
  const GameOutcome outcome = run_plan(machine, plan);
  result.status = outcome.status;
  result.desync = outcome.desync;
  device.show(machine.screen);
  result.seconds = device.last_event();
  return result;
}

}  // namespace zorka::app
