#include "app/replay_terminal.hpp"

#include <iostream>
#include <memory>
#include <optional>

#include "app/recording_file.hpp"
#include "app/replay_check.hpp"
#include "app/replay_driver.hpp"
#include "app/standard_output.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/terminal/terminal_driver.hpp"
#include "frontend/terminal/terminal_screen.hpp"

namespace zorka::app {

int run_terminal_replay(const Options& options) {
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
    const auto screen = std::make_shared<terminal::TerminalScreen>();
    terminal::ring_bells_on(machine, screen);
    ReplayDriver driver(*screen, recorded_keys(recording), pace);
    // q stops the replay also while the terminal is too small to show it.
    screen->on_hidden_input([&driver](std::string_view keys) { driver.viewer_keys(keys); });
    platform::Library lib(machine, driver);
    Game game(lib);
    ReplayChecker checker(recording, game, [&driver] { return driver.fed(); });
    bool game_ended = false;
    try {
      status = game.run();
      game_ended = true;
    } catch (const machine::InputEnded& ended) {
      status = ended.status;
    }
    stopped = driver.stopped();
    // A replay that the viewer stopped, or whose terminal went away, is not
    // checked any further.
    const bool ran_its_course = game_ended || status == headless::kScriptExhausted || status == kReplayDesync;
    if (ran_its_course && !stopped) status = checker.finish(game_ended, status);
    desync = checker.desync();
    screen->on_hidden_input(nullptr);
    screen->close(true);  // the last screen stays readable in the terminal
    keys_taken = checker.keys_taken();
  }
  if (desync) {
    std::cerr << "zorka: " << recording_message(options.replay_file, *desync) << '\n';
  } else if (stopped) {
    write_stdout("zorka: replay stopped\n");
  } else if (status == headless::kScriptExhausted && recording.cut) {
    std::cerr << "zorka: " << cut_message(options.replay_file, recording, keys_taken) << '\n';
  } else if (status == headless::kScriptExhausted) {
    write_stdout("zorka: the recording ends here, before the end of the game\n");
  }
  return status;
}

}  // namespace zorka::app
