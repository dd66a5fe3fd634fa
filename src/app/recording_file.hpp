// Loading a recording from a file, with errors that name the file and line.
#pragma once

#include <string>

#include "app/recording.hpp"

namespace zorka::app {

// Reads and parses FILE; throws FileError "FILE: line L: ..." when the file
// cannot be read or is not a well-formed recording.
Recording load_recording(const std::string& path);

// The key bytes of a recording, in order: the key script that replays it.
std::string recorded_keys(const Recording& recording);

}  // namespace zorka::app
