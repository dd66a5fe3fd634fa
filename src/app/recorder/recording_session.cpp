#include "app/recorder/recording_session.hpp"

#include "app/recording/recording_checkpoint.hpp"

namespace zorka::app {

RecordingSession::RecordingSession(Game& game, RecordingWriter& writer, std::uint8_t seed)
    : game_(game), writer_(writer) {
  writer_.begin(seed, game.texts.language());
  game_.lib.on_key_taken = [this](std::uint8_t key) { writer_.key(key, game_checkpoint(game_)); };
}

RecordingSession::~RecordingSession() { game_.lib.on_key_taken = nullptr; }

void RecordingSession::game_ended() { writer_.end(game_checkpoint(game_)); }

}  // namespace zorka::app
