// Playing, or continuing a recorded game, in a live frontend, and the line
// left below the game on how to play that maze again or go on with it.
#include "app/modes/modes.hpp"

#include <ctime>
#include <memory>
#include <optional>

#include "app/files/file_io.hpp"
#include "app/files/shown_text.hpp"
#include "app/files/standard_output.hpp"
#include "app/frontends.hpp"
#include "app/recorder/recording_writer.hpp"
#include "app/recording/recording_file.hpp"
#include "app/run/continued_recording.hpp"
#include "app/run/game_plan.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"

namespace zorka::app {

int run_play_mode(const Options& options) {
  if (!options.replay_file.empty()) return run_replay_mode(options);
  const FrontendEntry& frontend_entry = find_frontend(options.frontend);
  if (!frontend_entry.live) throw UsageError("the " + std::string(frontend_entry.name) + " frontend cannot play live");
  // A name that is taken is refused with a plain message before the
  // frontend takes over; the file itself is made only once the frontend's
  // signal handlers are in place, so that no signal can leave it empty.
  if (!options.record_file.empty()) check_new_name(options.record_file);
  // A game to continue is locked, read and judged before anything is
  // shown: a refusal leaves the file as it was and the terminal alone.
  std::optional<ContinuedRecording> continued;
  if (!options.continue_file.empty()) continued.emplace(options.continue_file);
  // Without --seed the clock picks the maze, as in the original: its low 8
  // bits at start-up.
  const live::StartTime start = live::host_start_time();
  const int seed = continued      ? continued->recording.seed
                   : options.seed ? *options.seed
                                  : static_cast<int>(start.seconds & 0xFF);

  machine::Machine machine;
  std::optional<RecordingWriter> new_writer;
  RecordingWriter* writer = continued ? &continued->writer : nullptr;
  GameOutcome outcome;
  {
    const std::unique_ptr<live::Frontend> frontend = frontend_entry.open(options);
    if (!options.record_file.empty()) writer = &new_writer.emplace(options.record_file);
    GamePlan plan;
    plan.clock_seconds = seed;
    // The clocks start when the game is played live, for a continued game
    // after its recorded keys.
    plan.driver = [&frontend, seed](machine::Machine& on) {
      return std::make_unique<live::LiveDriver>(on, frontend->device(), seed, live::host_start_time());
    };
    plan.sink = writer;
    if (continued) {
      plan.recording = &continued->recording;
      plan.use = RecordingUse::continue_;
      plan.continuation_note = continuation_note(frontend_entry.name);
      plan.texts = &replay_texts(continued->recording, options.language);
    } else {
      plan.texts = &play_texts(options);
    }
    outcome = run_plan(machine, plan);
    // The farewell stays readable; after an interruption everything is
    // given back as the frontend goes.
    if (outcome.end == GameEnd::ended) frontend->finish(machine.screen);
  }
  if (outcome.desync) {
    write_error(recording_message(options.continue_file, *outcome.desync));
    return outcome.status;
  }
  // Below the farewell, on the normal screen: how to play this maze again,
  // or how to go on with the game that was cut short.
  // A terminal that hung up has nobody left to read it; a closed window's
  // player still has the terminal it was started from.
  if (outcome.status != kExitHangUp || frontend_entry.name != "terminal") {
    std::string line =
        "zorka: this was maze " + std::to_string(seed) + "; play it again with --seed " + std::to_string(seed);
    if (writer) {
      line += " (recorded to " + shown(writer->path()) +
              (outcome.end == GameEnd::ended
                   ? ")"
                   : "; the game was cut short: go on with it with " + continue_command(writer->path()) + ")");
    }
    write_stdout(line + "\n");
  }
  if (writer && !writer->failure().empty()) throw FileError(writer->failure());
  return outcome.status;
}

}  // namespace zorka::app
