/*
 * Replays a recording on a live frontend and reports how it went. The recorded keys pass from the
 * driver through the library to the game, while the checker watches each one taken. The run ends
 * by a normal return or by InputEnded, and the outcome is copied out of the inner block so that
 * messages are printed only after the frontend is gone.
 */
#include "app/replay_live.hpp"

#include <iostream>
#include <memory>
#include <optional>

#include "app/frontends.hpp"
#include "app/recording_file.hpp"
#include "app/replay_check.hpp"
#include "app/replay_driver.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::app {

int run_live_replay(const Options& options) {
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  const Recording recording = load_recording(options.replay_file);
  ReplayPace pace;
  pace.speed = options.speed;

  machine::Machine machine;
  machine.clock.seconds = recording.seed;  // the clock's low 8 bits seed the game
  int status = 0;
  bool stopped = false;
  std::optional<RecordingError> desync;
  {
    const std::unique_ptr<live::Frontend> frontend = frontend_entry.open(options);
    ReplayDriver driver(machine, frontend->device(), recorded_keys(recording), pace);
    platform::Library lib(machine, driver);
    Game game(lib);
    // Declared last, the checker is destroyed first, while the driver and the game it refers to
    // still exist.
    ReplayChecker checker(recording, game, [&driver] { return driver.fed(); });
    bool game_ended = false;
    try {
      status = game.run();
      game_ended = true;
    } catch (const machine::InputEnded& ended) {
      status = ended.status;
    }
    // The driver's flag is needed because a stopped replay ends with status 0, which alone does
    // not tell it from a finished game.
    stopped = driver.stopped();
    // A replay that the viewer stopped, or whose frontend went away, is not
    // checked any further.
    const bool ran_its_course = game_ended || status == headless::kScriptExhausted || status == kReplayDesync;
    if (ran_its_course && !stopped) status = checker.finish(game_ended, status);
    // Read after finish(), which may itself note a disagreement.
    desync = checker.desync();
    frontend->finish(machine.screen);  // the last screen stays readable
  }
  if (desync) {
    std::cerr << "zorka: " << options.replay_file << ": line " << desync->line << ": " << desync->message << '\n';
  } else if (stopped) {
    std::cout << "zorka: replay stopped\n";
  } else if (status == headless::kScriptExhausted) {
    std::cout << "zorka: the recording ends here, before the end of the game\n";
  }
  return status;
}

}  // namespace zorka::app
