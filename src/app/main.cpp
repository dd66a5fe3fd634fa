// zorka: picks the frontend the command line asks for and runs the game.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/asciicast_export.hpp"
#include "app/command_line.hpp"
#include "app/file_io.hpp"
#include "app/headless_mode.hpp"
#include "app/maze_map.hpp"
#include "app/play_mode.hpp"

int main(int argc, char** argv) {
  using namespace zorka::app;
  try {
    const Options options = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
      case Action::help: std::cout << help_text(); return 0;
      case Action::version: std::cout << "zorka " << ZORKA_VERSION << '\n'; return 0;
      case Action::headless: return run_headless(options);
      case Action::asciicast: return run_asciicast_export(options);
      case Action::maze:
        std::cout << (*options.maze < 0 ? all_maze_maps() : maze_map(static_cast<std::uint8_t>(*options.maze)));
        return 0;
      case Action::play: return run_play(options);
    }
  } catch (const UsageError& error) {
    std::cerr << "zorka: " << error.what() << '\n';
    return 2;
  } catch (const FileError& error) {
    std::cerr << "zorka: " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "zorka: " << error.what() << '\n';
    return 2;
  }
  return 0;
}
