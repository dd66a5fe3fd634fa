#include "app/modes/replay_mode.hpp"

#include <memory>
#include <optional>

#include "app/files/standard_output.hpp"
#include "app/frontends.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "app/replay/replay_driver.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::app {

int run_replay_mode(const Options& options) {
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  const Recording recording = load_recording(options.replay_file);
  ReplayPace pace;
  pace.speed = options.speed;

  machine::Machine machine;
  machine.clock.seconds = recording.seed;  // the clock's low 8 bits seed the game
  int status = 0;
  bool stopped = false;
  std::optional<RecordingError> desync;
  std::size_t keys_taken = 0;
  {
    const std::unique_ptr<live::Frontend> frontend = frontend_entry.open(options);
    ReplayDriver driver(machine, frontend->device(), recorded_keys(recording), pace);
    // q stops the replay also while a terminal is too small to show it.
    frontend->device().on_hidden_events([&driver](const live::Event& event) { driver.viewer_meanwhile(event); });
    GameRun run(machine, driver, replay_texts(recording, options.language));
    ReplayChecker checker(recording, run.game, [&driver] { return driver.fed(); });
    status = run.run();
    const bool game_ended = run.ended();
    stopped = driver.stopped();
    // A replay that the viewer stopped, or whose frontend went away, is not
    // checked any further.
    const bool ran_its_course = game_ended || status == kExitKeysRanOut || status == kExitReplayMismatch;
    if (ran_its_course && !stopped) status = checker.finish(game_ended, status);
    desync = checker.desync();
    frontend->device().on_hidden_events(nullptr);
    keys_taken = checker.keys_taken();
    frontend->finish(machine.screen);  // the last screen stays readable
  }
  if (desync) {
    write_error(recording_message(options.replay_file, *desync));
  } else if (stopped) {
    write_stdout("zorka: replay stopped\n");
  } else if (recording.cut) {
    write_error(cut_message(options.replay_file, recording, keys_taken));
  } else if (status == kExitKeysRanOut) {
    write_stdout("zorka: the recording ends here, before the end of the game\n");
  }
  return status;
}

}  // namespace zorka::app
