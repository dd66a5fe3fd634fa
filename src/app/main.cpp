// zorka: picks the frontend the command line asks for and runs the game.
#include <csignal>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/files/file_io.hpp"
#include "app/files/run_files.hpp"
#include "app/files/shown_text.hpp"
#include "app/files/standard_output.hpp"
#include "app/modes/modes.hpp"
#include "machine/exit_status.hpp"

namespace {

int report(std::string_view message) {
  zorka::app::write_error(message);
  return zorka::kExitUsage;
}

int run(const zorka::app::Options& options) {
  using namespace zorka::app;
  if (options.action == Action::headless || options.action == Action::asciicast || options.action == Action::play) {
    const bool stdout_free = options.action != Action::play;
    check_run_files(run_files(options), stdout_free, options.print_screen);
  }
  switch (options.action) {
    case Action::help: write_stdout(help_text()); return zorka::kExitSuccess;
    case Action::version: write_stdout(std::string("zorka ") + ZORKA_VERSION + "\n"); return zorka::kExitSuccess;
    case Action::headless: return run_headless_mode(options);
    case Action::asciicast: return run_asciicast_mode(options);
    case Action::maze:
      write_stdout(*options.maze < 0 ? all_maze_maps() : maze_map(static_cast<std::uint8_t>(*options.maze)));
      return zorka::kExitSuccess;
    case Action::play: return run_play_mode(options);
  }
  return zorka::kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zorka::app;
  // A file that outgrows the file-size limit gets a failed write, which is
  // reported, instead of a signal that would end the game there and then.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return run(parse_command_line(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const std::bad_alloc&) {
    return report("out of memory");
  } catch (const std::exception& error) {
    return report(error.what());
  }
}
