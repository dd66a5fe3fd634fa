#include "app/modes/headless_mode.hpp"

#include <ctime>
#include <memory>
#include <optional>

#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/files/screen_png.hpp"
#include "app/files/standard_output.hpp"
#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_writer.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "core/run_game.hpp"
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
  // A replay is the recording's keys as the script, from the recording's seed.
  std::optional<Recording> recording;
  if (!options.replay_file.empty()) recording = load_recording(options.replay_file);
  const std::string script = recording ? recorded_keys(*recording) : read_file(options.keys_file);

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
  std::optional<RecordingWriter> writer;
  if (!options.record_file.empty()) writer.emplace(options.record_file);

  machine::Machine machine;
  // The clock's low 8 bits pick the maze, as in live play.
  machine.clock.seconds = recording      ? recording->seed
                          : options.seed ? *options.seed
                                         : static_cast<std::int64_t>(std::time(nullptr));
  std::optional<StreamOut> stream;
  if (stream_file) {
    stream.emplace(*stream_file);
    // The stream is only kept: it takes the machine's blocks, not every run.
    machine.add_block_listener([&stream](std::string_view bytes) { stream->take(bytes); });
  }

  headless::ScriptDriver driver(script);
  GameRun run(machine, driver, recording ? replay_texts(*recording, options.language) : play_texts(options));
  std::optional<ReplayChecker> checker;
  if (recording) checker.emplace(*recording, run.game, [&driver] { return driver.taken(); });
  std::optional<RecordingSession> session;
  if (writer) session.emplace(run.game, *writer, static_cast<std::uint8_t>(machine.clock.seconds & 0xFF));
  int status = run.run();
  const bool game_ended = run.ended();
  if (session && game_ended) session->game_ended();
  if (session && !game_ended) writer->interrupted();
  session.reset();
  if (checker) status = checker->finish(game_ended, status);
  if (writer) writer->sync();
  machine.flush_blocks();
  if (stream) stream->flush();
  // A stream or picture of a replay that disagreed with its recording is not kept.
  if (stream_file && status != kExitReplayMismatch && !stream_file->commit()) throw FileError(stream_file->failure());
  if (options.print_screen) write_stdout(machine.screen.text());
  if (png_file && status != kExitReplayMismatch) {
    // Blinking text in its visible phase, so the picture shows everything.
    png_file->write(encode_png(shared::render_screen(machine.screen, shared::BlinkPhase::shown)));
    if (!png_file->commit()) throw FileError(png_file->failure());
  }
  if (writer && !writer->failure().empty()) throw FileError(writer->failure());
  if (checker && checker->desync()) {
    write_error(recording_message(options.replay_file, *checker->desync()));
  } else if (recording && recording->cut) {
    // Also when the keys before the cut already end the game: the file is
    // still damaged, and the player should know.
    write_error(cut_message(options.replay_file, *recording, checker->keys_taken()));
  }
  return status;
}

}  // namespace zorka::app
