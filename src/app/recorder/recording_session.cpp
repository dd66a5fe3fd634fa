#include "app/recorder/recording_session.hpp"

#include "app/recording/recording_checkpoint.hpp"

namespace zorka::app {

RecordingSession::RecordingSession(Game& game, RecordingSink& sink, std::uint8_t seed) : game_(game), sink_(sink) {
  sink_.begin(seed, game.texts.language());
  game_.lib.on_key_taken = [this](std::uint8_t key) { sink_.key(key, game_checkpoint(game_)); };
}

RecordingSession::~RecordingSession() { game_.lib.on_key_taken = nullptr; }

void RecordingSession::game_ended() { sink_.end(game_checkpoint(game_)); }

}  // namespace zorka::app
