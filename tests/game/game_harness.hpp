// A game over a headless machine, for tests that set up state directly, run
// one operation and look at the console stream, the screen and the state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/generator_oracle.hpp"
#include "support/library_fixture.hpp"

namespace zorka::testing {

struct GameHarness : LibraryFixture {
  Game game{lib};

  GameHarness() { game.init_tables(); }

  // Queues key-script bytes for the next reads and prompts.
  void keys(std::string_view bytes) { driver.append(bytes); }

  // Seeds the generator as the start-up would with the clock at `seconds`.
  void seed(std::uint32_t state) { lib.set_random_state(state); }

  // The screen row as UTF-8 text, trailing blanks removed.
  [[nodiscard]] std::string row(int r) const { return machine.screen.row_text(r); }

  // The bytes `action` writes to the console, leaving the stream as it was.
  template <class Action>
  std::string capture(Action action) {
    const std::size_t start = stream.size();
    action();
    std::string out = stream.substr(start);
    stream.resize(start);
    return out;
  }
};

// Runs an operation that must end the program, and returns its exit status.
template <class Operation>
int exit_status(Operation&& operation) {
  try {
    operation();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

// A `_sj` text as a std::string, to build expected streams with +.
inline std::string sj(std::string_view text) { return std::string(text); }

// Console sequences, as the stream carries them.
inline std::string at(int column, int row) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}
inline const std::string kClearToEnd = "\x1b[0J";
inline const std::string kPlainWhite = "\x1b[m\x1b[37m";  // colour 7, mode 0
inline const std::string kShowCursor = "\x1b[>5l";
inline const std::string kHideCursor = "\x1b[>5h";
inline const std::string kBell = "\a";

// What a space or return prompt writes when it is answered at once.
inline std::string space_prompt() {
  GameHarness h;
  h.keys(" ");
  h.lib.wait_space();
  return h.take_stream();
}
inline std::string return_prompt() {
  GameHarness h;
  h.keys("\r");
  h.lib.wait_return();
  return h.take_stream();
}

}  // namespace zorka::testing
