// Writes a recording as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. Every line reaches the file at once, so a game that is cut short
// still leaves a valid recording of what was played.
#pragma once

#include <cstdint>
#include <string>

#include "app/recording_output.hpp"
#include "app/recording_sink.hpp"

namespace zorka::app {

class RecordingWriter : public RecordingSink {
 public:
  // Creates the file; refuses one that exists (throws FileError).
  explicit RecordingWriter(std::string path) : file_(std::move(path)) {}

  [[nodiscard]] const std::string& path() const { return file_.path(); }
  // Empty while every write succeeded; else what went wrong first. Writing
  // stops at the first failure, and the game goes on.
  [[nodiscard]] const std::string& failure() const { return file_.failure(); }

 protected:
  void write(std::string_view lines) override { file_.write(lines); }

 private:
  NewFile file_;
};

}  // namespace zorka::app
