// Where a recording goes as the game is played: the header when the game
// starts (or a note when it goes on from an earlier recording), one line per
// key as the game takes it, the end line when the game ends, a comment when
// it stops before. A file (recording_writer.hpp) or the page of the browser
// build.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/recording/recording.hpp"

namespace zorka::app {

class RecordingSink {
 public:
  RecordingSink() = default;
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  virtual ~RecordingSink() = default;

  virtual void begin(std::uint8_t seed, Language language) = 0;
  // The game goes on after the keys the recording already holds: `note` is
  // the comment line (with its line end) that marks where.
  virtual void continued(std::string_view note) = 0;
  virtual void key(std::uint8_t key, const Checkpoint& checkpoint) = 0;
  virtual void end(const Checkpoint& checkpoint) = 0;
  // The game stopped before its end: says so in the last line.
  virtual void interrupted() = 0;
  // Puts what was written where it lasts.
  virtual void sync() {}
};

}  // namespace zorka::app
