// A library over a machine and a key-script driver, collecting the console
// stream, for tests of single operations.
#pragma once

#include <string>
#include <string_view>

#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/stream_text.hpp"

namespace zorka::testing {

struct LibraryFixture {
  machine::Machine machine;
  headless::ScriptDriver driver;
  platform::Library lib{machine, driver};
  std::string stream;

  explicit LibraryFixture(std::string script = "") : driver(std::move(script)) {
    machine.add_listener([this](std::string_view bytes) { stream.append(bytes); });
  }

  std::string take_stream() {
    std::string out;
    out.swap(stream);
    return out;
  }
};

}  // namespace zorka::testing
