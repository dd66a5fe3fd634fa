// --headless: a key script, a recording, or a recording and then a key script,
// run on the headless frontend, with the stream, screen and picture it asks for.
#include "app/modes/modes.hpp"

#include <ctime>
#include <memory>
#include <optional>

#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/files/screen_png.hpp"
#include "app/files/standard_output.hpp"
#include "app/frontends.hpp"
#include "app/modes/stop_signals.hpp"
#include "app/recorder/recording_writer.hpp"
#include "app/recording/recording_file.hpp"
#include "app/run/continued_recording.hpp"
#include "app/run/game_plan.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace zorka::app {
namespace {

// The console stream on its way to its file, in pieces of a useful size.
class StreamOut {
 public:
  explicit StreamOut(OutputFile& file) : file_(file) {}
  void take(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kPiece) flush();
  }
  void flush() {
    file_.write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;
  OutputFile& file_;
  std::string buffer_;
};

}  // namespace

int run_headless_mode(const Options& options) {
  // A replay is the recording's keys, checked; a continued game is the
  // recording's keys and then the script's, appended to the recording.
  std::optional<ContinuedRecording> continued;
  if (!options.continue_file.empty()) continued.emplace(options.continue_file);
  std::optional<Recording> replayed;
  if (!options.replay_file.empty()) replayed = load_recording(options.replay_file);
  const std::string script = options.keys_file.empty() ? std::string() : read_file(options.keys_file);

  // From here on a stopping signal ends the game at its next wait, so that
  // the recording is closed properly and no export is left half made.
  const StopSignals stop_signals;

  // The outputs: the stream and the picture first, the recording last, so
  // that a failure to make any of them leaves nothing behind.
  std::optional<OutputFile> stream_file;
  if (!options.stream_file.empty()) stream_file.emplace(options.stream_file, OutputKind::replaceable);
  // The picture is made at the end, but its file now, so that a path that
  // cannot be written is refused before the game runs.
  std::optional<OutputFile> png_file;
  if (!options.png_file.empty()) {
    require_png_encoder();
    png_file.emplace(options.png_file, OutputKind::replaceable);
  }
  std::optional<RecordingWriter> new_writer;
  if (!options.record_file.empty()) new_writer.emplace(options.record_file);
  RecordingWriter* writer = continued ? &continued->writer : new_writer ? &*new_writer : nullptr;

  machine::Machine machine;
  std::optional<StreamOut> stream;
  if (stream_file) {
    stream.emplace(*stream_file);
    // The stream is only kept: it takes the machine's blocks, not every run.
    machine.add_block_listener([&stream](std::string_view bytes) { stream->take(bytes); });
  }

  const std::unique_ptr<live::Frontend> frontend = find_frontend("headless").open(options);
  GamePlan plan;
  // The clock's low 8 bits pick the maze, as in live play.
  plan.clock_seconds = options.seed ? *options.seed : static_cast<std::int64_t>(std::time(nullptr));
  plan.driver = [&script](machine::Machine& /*machine*/) { return std::make_unique<StoppableScriptDriver>(script); };
  plan.replay_device = &frontend->device();
  plan.sink = writer;
  const Recording* recording = continued ? &continued->recording : replayed ? &*replayed : nullptr;
  plan.recording = recording;
  plan.use = continued ? RecordingUse::continue_ : replayed ? RecordingUse::check : RecordingUse::none;
  plan.continuation_note = continuation_note("headless");
  plan.texts = recording ? &replay_texts(*recording, options.language) : &play_texts(options);
  const GameOutcome outcome = run_plan(machine, plan);
  const int status = outcome.status;
  // A run stopped by a signal keeps only its recording, which says so.
  if (const int sig = StopSignals::received(); sig != 0) {
    if (writer && !writer->failure().empty()) throw FileError(writer->failure());
    return exit_after_signal(sig);
  }

  machine.flush_blocks();
  if (stream) stream->flush();
  // The exports take their names last, once everything else has gone well:
  // a replay that disagreed with its recording, a recording that failed or
  // a screen that could not be printed leaves none of them behind.
  const bool keep_exports = status != kExitReplayMismatch;
  if (writer && !writer->failure().empty()) throw FileError(writer->failure());
  if (options.print_screen) write_stdout(machine.screen.text());
  if (png_file && keep_exports) {
    // Blinking text in its visible phase, so the picture shows everything.
    png_file->write(encode_png(shared::render_screen(machine.screen, shared::BlinkPhase::shown)));
  }
  if (stream_file && keep_exports && !stream_file->commit()) throw FileError(stream_file->failure());
  if (png_file && keep_exports && !png_file->commit()) throw FileError(png_file->failure());
  const std::string& path = continued ? options.continue_file : options.replay_file;
  if (outcome.desync) {
    write_error(recording_message(path, *outcome.desync));
  } else if (replayed && replayed->cut) {
    // Also when the keys before the cut already end the game: the file is
    // still damaged, and the player should know.
    write_error(cut_message(path, *replayed, outcome.recorded_keys_taken));
  }
  return status;
}

}  // namespace zorka::app
