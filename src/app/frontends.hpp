// The live frontends this zorka was built with, by name: play and replays
// open the one the command line picks. Adding a frontend is its folder
// under src/frontend, a line in CMakeLists.txt and a line in the table.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/command_line.hpp"
#include "frontend/live/frontend.hpp"

namespace zorka::app {

struct FrontendEntry {
  std::string_view name;
  // Opens the frontend; throws with a one-line message when it cannot.
  std::unique_ptr<live::Frontend> (*open)(const Options& options);
};

std::span<const FrontendEntry> live_frontends();

// The frontend of that name; throws UsageError when it was not built.
const FrontendEntry& find_frontend(std::string_view name);

}  // namespace zorka::app
