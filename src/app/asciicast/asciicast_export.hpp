// Exports a recording as an asciicast v2 file: the recording is replayed
// on a virtual clock, and at every moment the game waits, the screen's
// changes go out as an output event at the time the game would have shown
// them, with its pauses and a typing time per key.
#pragma once

#include <string>

#include <optional>

#include "app/recording/recording.hpp"
#include "app/replay/replay_pace.hpp"
#include "core/texts.hpp"

namespace zorka::app {

struct AsciicastResult {
  std::string cast;                      // the whole file
  int status = 0;                        // as for a headless replay
  std::optional<RecordingError> desync;  // where the replay stopped, if it did
  double seconds = 0;                    // time of the last event
};

// Replays `recording` and returns the asciicast text; `shown_in` picks
// another language than the recorded one.
AsciicastResult recording_to_asciicast(const Recording& recording, const ReplayPace& pace,
                                       std::optional<Language> shown_in = std::nullopt);

}  // namespace zorka::app
