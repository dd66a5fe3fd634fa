// Writes a recording as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. Every line reaches the file at once, so a game that is cut short
// still leaves a valid recording of what was played.
#pragma once

#include <cstdint>
#include <string>

#include "app/recording.hpp"

namespace zorka::app {

class RecordingWriter {
 public:
  // Creates the file; refuses one that exists (throws FileError).
  explicit RecordingWriter(std::string path);
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;
  ~RecordingWriter();

  void begin(std::uint8_t seed);
  void key(std::uint8_t key, const Checkpoint& checkpoint);
  void end(const Checkpoint& checkpoint);

  [[nodiscard]] const std::string& path() const { return path_; }
  // Empty while every write succeeded; else what went wrong first. Writing
  // stops at the first failure, and the game goes on.
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  void write(const std::string& line);

  std::string path_;
  int fd_ = -1;
  std::string failure_;
};

}  // namespace zorka::app
