// Loading a recording from a file, with errors that name the file and line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/recording/recording.hpp"

namespace zorka::app {

// Reads and parses FILE; throws FileError "FILE: line L: ..." when the file
// cannot be read or is not a well-formed recording. A file whose last line
// is cut off loads with that line left out (Recording::cut).
Recording load_recording(const std::string& path);

// The text set a recording is shown in: `asked` when given, else the one
// it was recorded in.
inline const TextSet& replay_texts(const Recording& recording, std::optional<Language> asked) {
  return text_set(asked.value_or(recording.language));
}

// "FILE: line L: what", for a message.
std::string recording_message(const std::string& path, const RecordingError& error);

// For a recording whose last line was cut off: the one line that tells so
// after a replay of `keys_replayed` keys; empty for a whole recording.
std::string cut_message(const std::string& path, const Recording& recording, std::size_t keys_replayed);

// The key bytes of a recording, in order: the key script that replays it.
std::string recorded_keys(const Recording& recording);

}  // namespace zorka::app
