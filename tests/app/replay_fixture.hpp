// Games recorded headless into temporary files, and the zorka binary run
// on them, for the replay and export tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/recording_session.hpp"
#include "app/recording_writer.hpp"
#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"

namespace zorka::testing {

// A fresh, empty directory that is removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zorka-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

struct RecordedGame {
  std::string screen;  // the final screen as text
  int status = 0;      // the run's exit status
  bool ended = false;  // the game reached its end
};

// Plays seed and keys headless while recording to `path`.
inline RecordedGame record_game(std::uint8_t seed, const std::string& keys, const std::string& path,
                                Language language = Language::ja) {
  machine::Machine machine;
  machine.clock.seconds = seed;
  headless::ScriptDriver driver(keys);
  platform::Library lib(machine, driver);
  Game game(lib, text_set(language));
  app::RecordingWriter writer(path);
  RecordedGame result;
  {
    app::RecordingSession session(game, writer, seed);
    try {
      result.status = game.run();
      result.ended = true;
      session.game_ended();
    } catch (const machine::InputEnded& ended) {
      result.status = ended.status;
    }
  }
  result.screen = machine.screen.text();
  return result;
}

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the zorka binary that the build names in ZORKA_BINARY.
inline Run run_zorka(const std::string& args, const TempDir& dir) {
  const char* binary = std::getenv("ZORKA_BINARY");
  Run run;
  if (binary == nullptr) return run;
  const std::string out = dir.file("stdout");
  const std::string err = dir.file("stderr");
  const std::string command = std::string(binary) + " " + args + " </dev/null >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

}  // namespace zorka::testing
