#include "app/headless_mode.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/file_io.hpp"
#include "app/recording_file.hpp"
#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "app/replay_check.hpp"
#include "app/screen_png.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace zorka::app {

int run_headless(const Options& options) {
  // A replay is the recording's keys as the script, from the recording's seed.
  std::optional<Recording> recording;
  if (!options.replay_file.empty()) recording = load_recording(options.replay_file);
  const std::string script = recording ? recorded_keys(*recording) : read_file(options.keys_file);
  // A key script's game can be recorded like one played in the terminal.
  std::optional<RecordingWriter> writer;
  if (!options.record_file.empty()) writer.emplace(options.record_file);

  machine::Machine machine;
  // The clock's low 8 bits pick the maze, as in live play.
  machine.clock.seconds = recording      ? recording->seed
                          : options.seed ? *options.seed
                                         : static_cast<std::int64_t>(std::time(nullptr));

  std::unique_ptr<std::ofstream> stream_file;
  std::ostream* stream = nullptr;
  if (options.stream_file == "-") {
    stream = &std::cout;
  } else if (!options.stream_file.empty()) {
    stream_file = std::make_unique<std::ofstream>(options.stream_file, std::ios::binary | std::ios::trunc);
    if (!*stream_file) throw FileError(options.stream_file + ": " + std::strerror(errno));
    stream = stream_file.get();
  }
  // The picture is written at the end, but its file is opened now, so a path
  // that cannot be written is refused before the game runs.
  std::unique_ptr<std::ofstream> png_file;
  if (!options.png_file.empty() && options.png_file != "-") {
    png_file = std::make_unique<std::ofstream>(options.png_file, std::ios::binary | std::ios::trunc);
    if (!*png_file) throw FileError(options.png_file + ": " + std::strerror(errno));
  }
  if (stream != nullptr) {
    machine.add_listener(
        [stream](std::string_view bytes) { stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
  }

  headless::ScriptDriver driver(script);
  platform::Library lib(machine, driver);
  Game game(lib);
  std::optional<ReplayChecker> checker;
  if (recording) checker.emplace(*recording, game, [&driver] { return driver.taken(); });
  std::optional<RecordingSession> session;
  if (writer) session.emplace(game, *writer, static_cast<std::uint8_t>(machine.clock.seconds & 0xFF));
  int status = 0;
  bool game_ended = false;
  try {
    status = game.run();
    game_ended = true;
    if (session) session->game_ended();
  } catch (const machine::InputEnded& ended) {
    status = ended.status;
  }
  if (checker) status = checker->finish(game_ended, status);
  if (stream != nullptr) stream->flush();
  if (options.print_screen) std::cout << machine.screen.text() << std::flush;
  if (!options.png_file.empty()) {
    // Blinking text in its visible phase, so the picture shows everything.
    const std::string png = encode_png(shared::render_screen(machine.screen, shared::BlinkPhase::shown));
    std::ostream& out = png_file ? *png_file : std::cout;
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.flush();
  }
  if (writer && !writer->failure().empty()) {
    std::cerr << "zorka: " << writer->failure() << '\n';
    return 2;
  }
  if (checker && checker->desync()) {
    std::cerr << "zorka: " << options.replay_file << ": line " << checker->desync()->line << ": "
              << checker->desync()->message << '\n';
  }
  // A stream or screen that did not reach its file is a failed run.
  if (stream_file && !*stream_file) throw FileError(options.stream_file + ": write error");
  if (png_file && !*png_file) throw FileError(options.png_file + ": write error");
  if (!std::cout) throw FileError("standard output: write error");
  return status;
}

}  // namespace zorka::app
