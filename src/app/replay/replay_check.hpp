// Checks a replayed game against its recording: every key must be taken
// by the game, in the state the recording says the game was in, and the
// game must end where the recording ends. The first disagreement stops the
// replay (the driver's InputEnded with status 4) and is kept as an error
// with the line of the recording. A game shown in another language than it
// was recorded in is checked without its screen: its state must still agree.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "app/recording/recording.hpp"
#include "core/game.hpp"

namespace zorka::app {

class ReplayChecker {
 public:
  // `keys_fed` tells how many recorded keys the driver has handed to the
  // game so far. Installs itself as the library's on_key_taken hook.
  ReplayChecker(const Recording& recording, Game& game, std::function<std::size_t()> keys_fed);
  ReplayChecker(const ReplayChecker&) = delete;
  ReplayChecker& operator=(const ReplayChecker&) = delete;
  ~ReplayChecker();

  // After the run: `game_ended` when the game ran to its end (else the keys
  // ran out or the checker stopped it). Returns the exit status: the game's
  // own, 3 when an unfinished recording ran out, 4 on a disagreement.
  int finish(bool game_ended, int status);

  [[nodiscard]] const std::optional<RecordingError>& desync() const { return desync_; }
  [[nodiscard]] std::size_t keys_taken() const { return taken_; }

 private:
  void key_taken();
  [[noreturn]] void stop(std::uint64_t line, std::string message);
  void note(std::uint64_t line, std::string message);

  const Recording& recording_;
  Game& game_;
  std::function<std::size_t()> keys_fed_;
  std::size_t taken_ = 0;
  std::optional<RecordingError> desync_;
  bool with_screen_ = true;
};

}  // namespace zorka::app
