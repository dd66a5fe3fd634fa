// A game over a headless machine, for tests that set up state directly, run
// one operation and look at the console stream, the screen and the state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"

namespace zorka::testing {

struct GameHarness {
  machine::Machine machine;
  headless::ScriptDriver driver{""};
  platform::Library lib{machine, driver};
  Game game{lib};
  std::string stream;  // every byte written since the harness was made (or since take_stream)

  GameHarness() {
    machine.add_listener([this](std::string_view bytes) { stream.append(bytes); });
    game.init_tables();
  }

  // Queues key-script bytes for the next reads and prompts.
  void keys(std::string_view bytes) { driver.append(bytes); }

  // Seeds the generator as the start-up would with the clock at `seconds`.
  void seed(std::uint32_t state) { lib.set_random_state(state); }

  // Returns the stream written so far and starts a new one.
  std::string take_stream() {
    std::string out;
    out.swap(stream);
    return out;
  }

  // The screen row as UTF-8 text, trailing blanks removed.
  [[nodiscard]] std::string row(int r) const { return machine.screen.row_text(r); }
};

}  // namespace zorka::testing
