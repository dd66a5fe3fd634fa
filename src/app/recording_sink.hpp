// Where a recording goes as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. A file (recording_writer.hpp) or the page of the browser build.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/recording.hpp"

namespace zorka::app {

class RecordingSink {
 public:
  RecordingSink() = default;
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  virtual ~RecordingSink() = default;

  void begin(std::uint8_t seed) { write(recording_header_lines(seed)); }
  void key(std::uint8_t key, const Checkpoint& checkpoint) { write(recording_key_line(key, checkpoint)); }
  void end(const Checkpoint& checkpoint) { write(recording_end_line(checkpoint)); }

 protected:
  // Whole lines, each ended by a newline, in the order of the game.
  virtual void write(std::string_view lines) = 0;
};

}  // namespace zorka::app
