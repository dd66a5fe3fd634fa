// Writes a recording as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. Every line reaches the file at once, so a game that is cut short
// still leaves a valid recording of what was played.
#pragma once

#include <cstdint>
#include <string>

#include "app/recording.hpp"
#include "app/recording_output.hpp"

namespace zorka::app {

class RecordingWriter {
 public:
  // Creates the file; refuses one that exists (throws FileError).
  explicit RecordingWriter(std::string path) : file_(std::move(path)) {}

  void begin(std::uint8_t seed, Language language) { file_.write(recording_header_lines(seed, language)); }
  void key(std::uint8_t key, const Checkpoint& checkpoint) { file_.write(recording_key_line(key, checkpoint)); }
  void end(const Checkpoint& checkpoint) { file_.write(recording_end_line(checkpoint)); }

  [[nodiscard]] const std::string& path() const { return file_.path(); }
  // Empty while every write succeeded; else what went wrong first. Writing
  // stops at the first failure, and the game goes on.
  [[nodiscard]] const std::string& failure() const { return file_.failure(); }

 private:
  NewFile file_;
};

}  // namespace zorka::app
