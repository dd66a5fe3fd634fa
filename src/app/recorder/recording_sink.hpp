// Where a recording goes as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. A file (recording_writer.hpp) or the page of the browser build.
#pragma once

#include <cstdint>

#include "app/recording/recording.hpp"

namespace zorka::app {

class RecordingSink {
 public:
  RecordingSink() = default;
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  virtual ~RecordingSink() = default;

  virtual void begin(std::uint8_t seed, Language language) = 0;
  virtual void key(std::uint8_t key, const Checkpoint& checkpoint) = 0;
  virtual void end(const Checkpoint& checkpoint) = 0;
};

}  // namespace zorka::app
