// The one way a game is run, in every mode: a plan (the seed, the texts, the
// driver, where the game is recorded, a recording to check or to continue)
// goes in, one outcome comes out. Recording, replay checking and
// continuation live here and nowhere else; a mode only picks the driver and
// what to do with the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recorder/recording_sink.hpp"
#include "app/recording/recording.hpp"
#include "app/replay/replay_pace.hpp"
#include "core/texts.hpp"
#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::app {

// Makes the driver that plays the game. A live driver starts the clocks
// when it is made, so for a continued game it is made only once the
// recorded keys have been replayed.
using DriverOpener = std::function<std::unique_ptr<machine::Driver>(machine::Machine&)>;

// What the plan does with its recording.
enum class RecordingUse : std::uint8_t {
  none,      // a new game, played by the plan's driver
  check,     // a replay: its keys go to the game on the replay device, every checkpoint checked
  continue_  // its keys are replayed at once and checked, then the plan's driver plays on
};

struct GamePlan {
  // The seconds clock at start; its low 8 bits seed the game. A recording
  // that is checked or continued brings its own seed.
  std::int64_t clock_seconds = 0;
  const TextSet* texts = &japanese_texts;
  // A new or a continued game: the driver that plays it.
  DriverOpener driver;
  // A replay: the device it is shown on (a headless one: a VirtualDevice)
  // and its pace; the viewer's q stops it.
  live::Device* replay_device = nullptr;
  headless::ScriptPace replay_pace;
  // A replay: told, once its driver is made, how to ask how many recorded
  // keys the game has taken so far (valid until run_plan returns).
  std::function<void(std::function<std::size_t()>)> follow_replay;
  // Where the game is recorded as it is played: a new game from its
  // start, a continued one from its first new key, after the note.
  RecordingSink* sink = nullptr;
  const Recording* recording = nullptr;
  RecordingUse use = RecordingUse::none;
  // A continued game: the comment line written before its new keys.
  std::string continuation_note;
};

enum class GameEnd : std::uint8_t {
  ended,        // the game reached its farewell
  interrupted,  // its input ran out, its player went, a replay disagreed
  stopped       // the viewer stopped the replay
};

struct GameOutcome {
  int status = 0;  // the exit status (machine/exit_status.hpp)
  GameEnd end = GameEnd::interrupted;
  // Where a checked or continued recording disagrees with the game.
  std::optional<RecordingError> desync;
  // The recorded keys that the game took.
  std::size_t recorded_keys_taken = 0;
  // A continued game: its recorded keys were all replayed and play went on.
  bool continued = false;
};

// Runs the plan on `machine`, which shows the game's last screen afterwards.
GameOutcome run_plan(machine::Machine& machine, const GamePlan& plan);

// Why the game of `recording` cannot be continued (a finished game, a last
// line cut off), or nothing when it can.
std::optional<std::string> why_not_continued(const Recording& recording);

// The comment line a continuation starts with: when, and in which frontend.
std::string continuation_note(std::string_view frontend);

}  // namespace zorka::app
