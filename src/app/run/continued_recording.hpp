// A recording opened to go on with the game it holds: locked against every
// other zorka, read, and refused with one line when it cannot go on, the
// file untouched.
#pragma once

#include <optional>
#include <string>

#include "app/recorder/recording_writer.hpp"
#include "app/recording/recording.hpp"
#include "app/run/game_plan.hpp"

namespace zorka::app {

struct ContinuedRecording {
  // Opens FILE to append to it and reads it; throws FileError (exit 2) when
  // another zorka records it, when it is unreadable, malformed or of a newer
  // format version, or when its game cannot go on.
  explicit ContinuedRecording(const std::string& path);

  RecordingWriter writer;
  Recording recording;
};

// The command that continues the game recorded in `path`, quoted for a
// shell where the name needs it.
std::string continue_command(const std::string& path);

}  // namespace zorka::app
