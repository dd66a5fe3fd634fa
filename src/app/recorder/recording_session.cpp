// The recorder on the library's key hook: a line to the sink for every key the game takes.
#include "app/recorder/recording_session.hpp"

#include "app/recording/recording_checkpoint.hpp"

namespace zorka::app {

RecordingSession::RecordingSession(Game& game, RecordingSink& sink, std::uint8_t seed) : game_(game), sink_(sink) {
  sink_.begin(seed, game.texts.language());
  hook();
}

RecordingSession::RecordingSession(Game& game, RecordingSink& sink, std::string_view note, bool same_screens,
                                   int version)
    : game_(game), sink_(sink), with_screen_(same_screens), version_(version) {
  sink_.continued(note);
  hook();
}

RecordingSession::~RecordingSession() { game_.lib.on_key_taken = nullptr; }

void RecordingSession::hook() {
  game_.lib.on_key_taken = [this](std::uint8_t key) { sink_.key(key, checkpoint()); };
}

Checkpoint RecordingSession::checkpoint() const {
  Checkpoint now = game_checkpoint(game_, version_);
  if (!with_screen_) now.sum.reset();
  return now;
}

void RecordingSession::game_ended() { sink_.end(checkpoint()); }

}  // namespace zorka::app
