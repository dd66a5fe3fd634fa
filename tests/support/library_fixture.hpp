// The family of fixtures the tests build on: a library over a machine and
// a driver, collecting the console stream. LibraryFixture runs a key script;
// the game's harness (tests/game/game_harness.hpp) adds a game on top, the
// hardware services' fixture a driver that delivers keys at every sync.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/stream_text.hpp"

namespace zorka::testing {

template <class Driver>
struct LibraryOver {
  machine::Machine machine;
  Driver driver;
  platform::Library lib{machine, driver};
  std::string stream;  // every byte written since the fixture was made (or since take_stream)

  template <class... DriverArgs>
  explicit LibraryOver(DriverArgs&&... args) : driver(std::forward<DriverArgs>(args)...) {
    machine.add_listener([this](std::string_view bytes) { stream.append(bytes); });
  }
  LibraryOver(const LibraryOver&) = delete;
  LibraryOver& operator=(const LibraryOver&) = delete;

  // Returns the stream written so far and starts a new one.
  std::string take_stream() {
    std::string out;
    out.swap(stream);
    return out;
  }
};

// The library over a key script.
struct LibraryFixture : LibraryOver<headless::ScriptDriver> {
  explicit LibraryFixture(std::string script = "") : LibraryOver(std::move(script)) {}
};

}  // namespace zorka::testing
