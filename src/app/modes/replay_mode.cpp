// --replay FILE: a recording watched in a live frontend, and the one line
// that says how the replay ended when it did not simply end.
#include "app/modes/modes.hpp"

#include <memory>
#include <optional>

#include "app/files/standard_output.hpp"
#include "app/frontends.hpp"
#include "app/recording/recording_file.hpp"
#include "app/run/game_plan.hpp"

namespace zorka::app {

int run_replay_mode(const Options& options) {
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  const Recording recording = load_recording(options.replay_file);
  ReplayPace pace;
  pace.speed = options.speed;

  machine::Machine machine;
  GameOutcome outcome;
  {
    const std::unique_ptr<live::Frontend> frontend = frontend_entry.open(options);
    GamePlan plan;
    plan.replay_device = &frontend->device();
    plan.replay_pace = pace;
    plan.recording = &recording;
    plan.use = RecordingUse::check;
    plan.texts = &replay_texts(recording, options.language);
    outcome = run_plan(machine, plan);
    frontend->finish(machine.screen);  // the last screen stays readable
  }
  if (outcome.desync) {
    write_error(recording_message(options.replay_file, *outcome.desync));
  } else if (outcome.end == GameEnd::stopped) {
    write_stdout("zorka: replay stopped\n");
  } else if (recording.cut) {
    write_error(cut_message(options.replay_file, recording, outcome.recorded_keys_taken));
  } else if (outcome.status == kExitKeysRanOut) {
    write_stdout("zorka: the recording ends here, before the end of the game\n");
  }
  return outcome.status;
}

}  // namespace zorka::app
