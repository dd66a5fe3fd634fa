/*
 * Compares a replayed game with its recording at each key the game takes, and once more after the
 * run. The library's key hook calls key_taken(), which counts the key, matches the count against
 * the keys fed and compares checkpoints. A mismatch there is noted, then thrown through the
 * running game as InputEnded. finish() works from the count and the noted error, so it belongs
 * after the run.
 */
#include "app/replay/replay_check.hpp"

#include <array>
#include <cstdio>

#include "app/recording/recording_checkpoint.hpp"

namespace zorka::app {
namespace {

std::string ordinal(std::size_t n) {
  const std::size_t tens = n % 100;
  const char* suffix = "th";
  // 11 to 13 keep "th" in every hundred: 111 gives tens 11 and "111th", while 121 gives 21 and
  // "121st".
  if (tens < 11 || tens > 13) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

// "the 11th key of the recording (byte 38h, '8')": the key's place and its
// byte, never to be read as a digit of the game.
std::string key_name(std::size_t index, std::uint8_t key) {
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "%02Xh", static_cast<unsigned>(key));
  std::string what;
  switch (key) {
    case 0x0D: what = "RETURN"; break;
    case 0x0A: what = "LF"; break;
    case 0x20: what = "SPACE"; break;
    case 0x1B: what = "ESC"; break;
    case 0x08: what = "BS"; break;
    case 0x09: what = "TAB"; break;
    default:
      if (key > 0x20 && key < 0x7F) {
        what = std::string("'") + static_cast<char>(key) + "'";
      } else if (key < 0x20) {
        // Control bytes map to the letter 40h above them: 03h becomes CTRL+C. Bytes from 7Fh up
        // get no name, only their hex value.
        what = std::string("CTRL+") + static_cast<char>('@' + key);
      }
  }
  return "the " + ordinal(index + 1) + " key of the recording (byte " + hex.data() + (what.empty() ? "" : ", " + what) +
         ")";
}

std::string both(const Checkpoint& actual, const Checkpoint& recorded) {
  return "(the game has " + checkpoint_text(actual) + ", the recording " + checkpoint_text(recorded) + ")";
}

}  // namespace

ReplayChecker::ReplayChecker(const Recording& recording, Game& game, std::function<std::size_t()> keys_fed)
    : recording_(recording),
      game_(game),
      keys_fed_(std::move(keys_fed)),
      with_screen_(recording.language == game.texts.language()) {
  // The hook holds `this`, so the destructor has to clear it while the game's library still
  // exists.
  game_.lib.on_key_taken = [this](std::uint8_t) { key_taken(); };
}

ReplayChecker::~ReplayChecker() { game_.lib.on_key_taken = nullptr; }

// Only the first disagreement is kept; a later one would be a consequence of it.
void ReplayChecker::note(std::uint64_t line, std::string message) {
  if (!desync_) desync_ = RecordingError{line, std::move(message)};
}

void ReplayChecker::stop(std::uint64_t line, std::string message) {
  note(line, std::move(message));
  throw machine::InputEnded{kExitReplayMismatch};
}

void ReplayChecker::key_taken() {
  ++taken_;
  const std::size_t fed = keys_fed_();
  // Fed and taken counts must match at every key. With 5 fed but only 4 taken, the 4th key, index
  // 3, is the one passed over, and the 5th is what the game just took.
  if (fed != taken_ || taken_ > recording_.keys.size()) {
    // A prompt passed over a fed key without taking it.
    const RecordedKey& skipped = recording_.keys.at(taken_ - 1);
    stop(skipped.line, key_name(taken_ - 1, skipped.key) + " was not taken: the game was waiting for another key");
  }
  const RecordedKey& key = recording_.keys[taken_ - 1];
  const Checkpoint now = game_checkpoint(game_, recording_.version);
  if (!checkpoint_agrees(key.checkpoint, now, with_screen_)) {
    stop(key.line, "the game took " + key_name(taken_ - 1, key.key) + " in another state than recorded " +
                       both(now, key.checkpoint));
  }
}

int ReplayChecker::finish(bool game_ended, int status) {
  if (desync_) return kExitReplayMismatch;
  const std::size_t fed = keys_fed_();
  // Catches a skipped key that no later key exposed: with 3 fed and 2 taken, index 2 names the 3rd
  // key.
  if (fed > taken_) {
    const RecordedKey& skipped = recording_.keys[taken_];
    note(skipped.line, key_name(taken_, skipped.key) + " was not taken: the game was waiting for another key");
    return kExitReplayMismatch;
  }
  if (!game_ended) {
    if (!recording_.ended) return status;  // an unfinished game, replayed as far as it went
    note(recording_.end_line, "the game wants more keys than the recording holds");
    return kExitReplayMismatch;
  }
  if (taken_ < recording_.keys.size()) {
    const RecordedKey& extra = recording_.keys[taken_];
    note(extra.line, "the game ended before " + key_name(taken_, extra.key));
    return kExitReplayMismatch;
  }
  // A recording without an end has no final checkpoint to compare, so the game's own status
  // stands.
  if (recording_.ended) {
    const Checkpoint now = game_checkpoint(game_, recording_.version);
    if (!checkpoint_agrees(recording_.end_checkpoint, now, with_screen_)) {
      note(recording_.end_line,
           "the game ended in another state than recorded " + both(now, recording_.end_checkpoint));
      return kExitReplayMismatch;
    }
  }
  return status;
}

}  // namespace zorka::app
