// The command line: what the user asked for, parsed and checked.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/texts.hpp"

namespace zorka::app {

enum class Action { play, headless, help, version, maze, asciicast };

struct Options {
  Action action = Action::play;
  std::optional<int> seed;            // 0..255
  std::string keys_file;              // --keys
  std::string replay_file;            // --replay
  std::string record_file;            // --record
  std::string continue_file;          // --continue: the recording to go on with
  std::string stream_file;            // --stream ('-' for stdout)
  bool print_screen = false;          // --screen
  std::string png_file;               // --png
  std::optional<int> maze;            // --maze N; -1 for all
  std::string asciicast_file;         // --asciicast ('-' for stdout)
  double speed = 1.0;                 // --speed, for replays
  std::string frontend = "terminal";  // the live frontend that plays and replays, by its name
  // The window's --scale, --aspect 4:3 and --volume; unset, as the window
  // was last left (or 2, square dots, full volume).
  std::optional<int> scale;
  std::optional<bool> crt_aspect;
  std::optional<int> volume;  // 0..100
  bool mute = false;          // --mute: no bell and no buzzer sound
  // --lang: the game's texts. Unset, a game is played in Japanese and a
  // replay shown in the language it was recorded in.
  std::optional<Language> language;
};

// The text set a new game is played with.
inline const TextSet& play_texts(const Options& options) { return text_set(options.language.value_or(Language::ja)); }

// A command line that cannot be run; the message is shown after "zorka: ".
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Options parse_command_line(const std::vector<std::string>& args);

// The --help text.
std::string help_text();

}  // namespace zorka::app
