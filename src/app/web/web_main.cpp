// The browser build: plays a game in the page, recorded as it goes, plays
// back a recording that the player opened, or goes on with the game of one,
// whichever the page asks for next.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/recording/recording.hpp"
#include "app/recording/recording_file.hpp"
#include "app/run/game_plan.hpp"
#include "app/web/page_recording.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"
#include "frontend/web/page_bridge.hpp"
#include "frontend/web/web_device.hpp"

namespace zorka::app {
namespace {

std::optional<Language> asked_language() {
  switch (web::page_language()) {
    case 1: return Language::ja;
    case 2: return Language::en;
    default: return std::nullopt;
  }
}

// A game played live in the page, recorded as it goes; a continued one
// after its recorded keys, replayed at once.
void play_game(const Recording* continued, const std::string& earlier) {
  // Without ?seed=N the clock picks the maze, as in the original.
  const live::StartTime start = live::host_start_time();
  const int asked = web::page_seed();
  const int seed = continued                    ? continued->seed
                   : asked >= 0 && asked <= 255 ? asked
                                                : static_cast<int>(start.seconds & 0xFF);

  machine::Machine machine;
  web::WebDevice device;
  // A continued game's recording starts again in the page with what it held.
  PageRecording recording(static_cast<std::uint8_t>(seed), earlier);
  GamePlan plan;
  plan.clock_seconds = seed;
  plan.driver = [&device, seed](machine::Machine& on) {
    return std::make_unique<live::LiveDriver>(on, device, seed, live::host_start_time());
  };
  plan.sink = &recording;
  if (continued) {
    plan.recording = continued;
    plan.use = RecordingUse::continue_;
    plan.continuation_note = continuation_note("page");
    plan.texts = &replay_texts(*continued, asked_language());
  } else {
    plan.texts = &text_set(asked_language().value_or(Language::ja));
  }
  // The page started something else meanwhile: the recording holds what was played.
  const GameOutcome outcome = run_plan(machine, plan);
  device.tone(0);
  if (continued && !outcome.continued) {
    // The recorded game could not be replayed as it was: nothing went on.
    std::string message = "the game did not go on";
    if (outcome.desync) message = "line " + std::to_string(outcome.desync->line) + ": " + outcome.desync->message;
    web::page_replay_over(outcome.desync ? kExitReplayMismatch : outcome.status, message);
  } else {
    web::page_game_over(seed, outcome.end == GameEnd::ended);
  }
  device.linger(machine.screen);  // the farewell
}

std::optional<Recording> page_recording(const std::string& bytes) {
  auto parsed = parse_recording(bytes);
  if (const auto* error = std::get_if<RecordingError>(&parsed)) {
    web::page_replay_over(kExitUsage, "line " + std::to_string(error->line) + ": " + error->message);
    return std::nullopt;
  }
  return std::get<Recording>(std::move(parsed));
}

void watch_recording() {
  const std::optional<Recording> recording = page_recording(web::page_replay_bytes());
  if (!recording) return;

  machine::Machine machine;
  web::WebDevice device;
  // The viewer's clock runs at the chosen speed, so the pace is the player's.
  device.set_speed(web::page_replay_speed());
  GamePlan plan;
  plan.replay_device = &device;
  plan.replay_pace = ReplayPace{};
  plan.recording = &*recording;
  plan.use = RecordingUse::check;
  // In the recording's own language, unless the address asks for another.
  plan.texts = &replay_texts(*recording, asked_language());
  // The page shows how far the replay has come, and may pause or step it.
  plan.follow_replay = [&device](std::function<std::size_t()> keys_fed) { device.follow_replay(std::move(keys_fed)); };
  const GameOutcome outcome = run_plan(machine, plan);
  device.follow_replay(nullptr);  // the replay's driver is gone
  device.tone(0);
  std::string message;
  if (outcome.desync) {
    message = "line " + std::to_string(outcome.desync->line) + ": " + outcome.desync->message;
  } else if (outcome.end == GameEnd::stopped || outcome.status == web::WebDevice::kStoppedStatus) {
    message = "replay stopped";
  } else if (recording->cut) {
    // As the native replay says it: the cut-off line, and what was replayed.
    const std::size_t keys = outcome.recorded_keys_taken;
    message = "line " + std::to_string(recording->cut->line) + ": " + recording->cut->message + "; replayed the " +
              std::to_string(keys) + (keys == 1 ? " key" : " keys") + " before it";
  } else if (outcome.status == kExitKeysRanOut) {
    message = "the recording ends here, before the end of the game";
  }
  web::page_replay_over(outcome.status, message);
  device.linger(machine.screen);
}

// A recording the page gave back, to go on with: refused with one line
// when its game is over or its file cut off.
void continue_recording() {
  const std::string bytes = web::page_replay_bytes();
  const std::optional<Recording> recording = page_recording(bytes);
  if (!recording) return;
  if (const auto why = why_not_continued(*recording)) {
    web::page_replay_over(kExitUsage, *why);
    return;
  }
  play_game(&*recording, bytes);
}

}  // namespace
}  // namespace zorka::app

int main() {
  using namespace zorka;
  for (;;) {
    switch (web::next_session()) {
      case web::Session::play: app::play_game(nullptr, {}); break;
      case web::Session::replay: app::watch_recording(); break;
      case web::Session::resume: app::continue_recording(); break;
    }
  }
}
