// Records a game as it is played: hooks the library's key hook so that
// every key byte the game takes goes to the sink with the checkpoint of
// the game at that moment.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/recorder/recording_sink.hpp"
#include "app/recording/recording.hpp"
#include "core/game.hpp"

namespace zorka::app {

class RecordingSession {
 public:
  // Writes the header with the game's seed and language and starts
  // recording keys.
  RecordingSession(Game& game, RecordingSink& sink, std::uint8_t seed);
  // Goes on with a recording: writes `note`, then records keys. Where the
  // game's screens are not the recorded ones (`same_screens` false: another
  // language, or another edition of its texts) its key lines leave the
  // screen's checksum out. Its checkpoints are computed as the recording's
  // format `version` computes them, so that the file stays one recording.
  RecordingSession(Game& game, RecordingSink& sink, std::string_view note, bool same_screens, int version);
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;
  ~RecordingSession();

  // The game ran to its end: writes the end line with the final checkpoint.
  void game_ended();

 private:
  void hook();
  [[nodiscard]] Checkpoint checkpoint() const;

  Game& game_;
  RecordingSink& sink_;
  bool with_screen_ = true;
  int version_ = kRecordingVersion;
};

}  // namespace zorka::app
