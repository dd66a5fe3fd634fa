// A library over a machine and a key-script driver, collecting the console
// stream, for tests of single operations.
#pragma once

#include <string>
#include <string_view>

#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"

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

// The stream with every run of repeated copies of `pair` shortened to one.
inline std::string collapse_repeats(std::string stream, std::string_view pair) {
  const std::string twice = std::string(pair) + std::string(pair);
  for (std::size_t at = stream.find(twice); at != std::string::npos; at = stream.find(twice, at)) {
    stream.erase(at, pair.size());
  }
  return stream;
}

}  // namespace zorka::testing
