#include "app/headless_mode.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/file_io.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::app {

int run_headless(const Options& options) {
  if (!options.replay_file.empty()) throw UsageError("--replay is not available yet");
  const std::string script = read_file(options.keys_file);

  machine::Machine machine;
  // The clock's low 8 bits pick the maze, as in live play.
  machine.clock.seconds = options.seed ? *options.seed : static_cast<std::int64_t>(std::time(nullptr));

  std::unique_ptr<std::ofstream> stream_file;
  std::ostream* stream = nullptr;
  if (options.stream_file == "-") {
    stream = &std::cout;
  } else if (!options.stream_file.empty()) {
    stream_file = std::make_unique<std::ofstream>(options.stream_file, std::ios::binary | std::ios::trunc);
    if (!*stream_file) throw FileError(options.stream_file + ": cannot write");
    stream = stream_file.get();
  }
  if (stream != nullptr) {
    machine.add_listener(
        [stream](std::string_view bytes) { stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
  }

  headless::ScriptDriver driver(script);
  platform::Library lib(machine, driver);
  Game game(lib);
  int status = 0;
  try {
    status = game.run();
  } catch (const machine::InputEnded& ended) {
    status = ended.status;
  }
  if (stream != nullptr) stream->flush();
  if (options.print_screen) std::cout << machine.screen.text() << std::flush;
  return status;
}

}  // namespace zorka::app
