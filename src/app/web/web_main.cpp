// The browser build: plays a game in the page, recorded as it goes, or plays
// back a recording that the player opened, whichever the page asks for next.
#include <optional>
#include <string>
#include <variant>

#include "app/recorder/recording_session.hpp"
#include "app/recording/recording.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "app/replay/replay_driver.hpp"
#include "app/web/page_recording.hpp"
#include "core/run_game.hpp"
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

void play_game() {
  // Without ?seed=N the clock picks the maze, as in the original.
  const live::StartTime start = live::host_start_time();
  const int asked = web::page_seed();
  const int seed = asked >= 0 && asked <= 255 ? asked : static_cast<int>(start.seconds & 0xFF);

  machine::Machine machine;
  web::WebDevice device;
  live::LiveDriver driver(machine, device, seed, start);
  GameRun run(machine, driver, text_set(asked_language().value_or(Language::ja)));
  PageRecording recording;
  web::page_recording_start(static_cast<std::uint8_t>(seed));
  RecordingSession session(run.game, recording, static_cast<std::uint8_t>(seed));
  run.run();
  const bool finished = run.ended();
  if (finished) {
    session.game_ended();
  } else {
    recording.interrupted();  // the page started something else; the recording holds what was played
  }
  device.tone(0);
  web::page_game_over(seed, finished);
  device.linger(machine.screen);  // the farewell
}

void watch_recording() {
  const std::string bytes = web::page_replay_bytes();
  auto parsed = parse_recording(bytes);
  if (const auto* error = std::get_if<RecordingError>(&parsed)) {
    web::page_replay_over(2, "line " + std::to_string(error->line) + ": " + error->message);
    return;
  }
  const Recording recording = std::get<Recording>(std::move(parsed));

  machine::Machine machine;
  machine.clock.seconds = recording.seed;  // the clock's low 8 bits seed the game
  web::WebDevice device;
  // The viewer's clock runs at the chosen speed, so the pace is the player's.
  device.set_speed(web::page_replay_speed());
  ReplayDriver driver(machine, device, recorded_keys(recording), ReplayPace{});
  // In the recording's own language, unless the address asks for another.
  GameRun run(machine, driver, replay_texts(recording, asked_language()));
  ReplayChecker checker(recording, run.game, [&driver] { return driver.fed(); });
  device.follow_replay([&driver] { return driver.fed(); });
  int status = run.run();
  const bool game_ended = run.ended();
  const bool stopped = driver.stopped() || status == web::WebDevice::kStoppedStatus;
  const bool ran_its_course = game_ended || status == kExitKeysRanOut || status == kExitReplayMismatch;
  if (ran_its_course && !stopped) status = checker.finish(game_ended, status);
  device.tone(0);
  std::string message;
  if (const auto& desync = checker.desync()) {
    message = "line " + std::to_string(desync->line) + ": " + desync->message;
  } else if (stopped) {
    message = "replay stopped";
  } else if (recording.cut) {
    // As the native replay says it: the cut-off line, and what was replayed.
    const std::size_t keys = checker.keys_taken();
    message = "line " + std::to_string(recording.cut->line) + ": " + recording.cut->message + "; replayed the " +
              std::to_string(keys) + (keys == 1 ? " key" : " keys") + " before it";
  } else if (status == kExitKeysRanOut) {
    message = "the recording ends here, before the end of the game";
  }
  web::page_replay_over(status, message);
  device.linger(machine.screen);
}

}  // namespace
}  // namespace zorka::app

int main() {
  using namespace zorka;
  for (;;) {
    switch (web::next_session()) {
      case web::Session::play: app::play_game(); break;
      case web::Session::replay: app::watch_recording(); break;
      case web::Session::resume:
        web::page_replay_over(2, "this build cannot play on from a recording");
        break;
    }
  }
}
