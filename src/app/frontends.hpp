// zorka's frontends, by name: every mode opens the one the command line
// picks (--frontend NAME, or its alias --window or --headless), and --help
// lists them. A frontend this build left out keeps its line; opening it says
// so. Adding a frontend is its folder under src/frontend, a line in
// CMakeLists.txt and a line in the table.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/command_line.hpp"
#include "frontend/live/frontend.hpp"

namespace zorka::app {

struct FrontendEntry {
  std::string_view name;
  std::string_view help;  // one line for --help: what it plays on
  // Opens the frontend; throws with a one-line message when it cannot.
  std::unique_ptr<live::Frontend> (*open)(const Options& options);
  // It plays live games (terminal, window); the headless frontend plays
  // only key scripts and recordings.
  bool live = true;
};

std::span<const FrontendEntry> frontends();

// The frontend of that name; throws UsageError when there is none.
const FrontendEntry& find_frontend(std::string_view name);

}  // namespace zorka::app
