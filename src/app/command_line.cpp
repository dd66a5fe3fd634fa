#include "app/command_line.hpp"

#include <charconv>

namespace zorka::app {
namespace {

int parse_seed(const std::string& option, const std::string& text) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 0 || value > 255) {
    throw UsageError(option + " wants a number from 0 to 255, not '" + text + "'");
  }
  return value;
}

double parse_speed(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !(value >= 0.01 && value <= 1000)) {
    throw UsageError("--speed wants a number from 0.01 to 1000, not '" + text + "'");
  }
  return value;
}

}  // namespace

std::string help_text() {
  // One line per option, within 80 columns; the manual page says the rest.
  return "usage: zorka [options]\n"
         "A turn-based dungeon RPG for the text terminal.\n"
         "\n"
         "  --seed N         play maze N (0..255); without it the clock picks the maze\n"
         "  --record FILE    play and record the game to a new FILE (with --headless too)\n"
         "  --replay FILE    watch a recording (with --headless: run it with no terminal)\n"
         "  --headless       run with no terminal, keys from --keys or --replay\n"
         "  --keys FILE      key script for --headless: each byte is one key press\n"
         "  --stream FILE    with --headless: console stream to FILE ('-' for stdout)\n"
         "  --screen         with --headless: print the final screen as UTF-8 text\n"
         "  --png FILE       with --headless: the final screen as a PNG ('-' for stdout)\n"
         "  --speed X        with --replay: play X times as fast (0.01..1000, default 1)\n"
         "  --asciicast OUT  with --replay: asciicast v2 export to OUT ('-' for stdout)\n"
         "  --maze N|all     print the maze of seed N (or all 256) as a text map\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n";
}

Options parse_command_line(const std::vector<std::string>& args) {
  Options options;
  bool headless = false;
  bool help = false;
  bool version = false;
  bool speed_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--seed") {
      options.seed = parse_seed(arg, value());
    } else if (arg == "--keys") {
      options.keys_file = value();
    } else if (arg == "--replay") {
      options.replay_file = value();
    } else if (arg == "--record") {
      options.record_file = value();
    } else if (arg == "--stream") {
      options.stream_file = value();
    } else if (arg == "--screen") {
      options.print_screen = true;
    } else if (arg == "--png") {
      options.png_file = value();
    } else if (arg == "--asciicast") {
      options.asciicast_file = value();
    } else if (arg == "--speed") {
      options.speed = parse_speed(value());
      speed_given = true;
    } else if (arg == "--maze") {
      const std::string& which = value();
      options.maze = (which == "all") ? -1 : parse_seed(arg, which);
    } else {
      throw UsageError("unknown option '" + arg + "' (try --help)");
    }
  }
  if (help) {
    options.action = Action::help;
    return options;
  }
  if (version) {
    options.action = Action::version;
    return options;
  }
  if (options.maze) {
    options.action = Action::maze;
    return options;
  }
  if (!options.replay_file.empty() && options.seed) {
    throw UsageError("--seed cannot be used with --replay: the recording holds its seed");
  }
  if (speed_given && options.replay_file.empty()) throw UsageError("--speed needs --replay FILE");
  if (!options.asciicast_file.empty()) {
    if (options.replay_file.empty()) throw UsageError("--asciicast needs --replay FILE");
    if (!options.keys_file.empty() || !options.record_file.empty() || !options.stream_file.empty() ||
        options.print_screen || !options.png_file.empty()) {
      throw UsageError("--asciicast goes with --replay FILE and --speed X only");
    }
    options.action = Action::asciicast;
    return options;
  }
  if (headless) {
    if (options.png_file == "-" && (options.stream_file == "-" || options.print_screen)) {
      throw UsageError("--png - cannot share standard output with --stream - or --screen");
    }
    if (options.keys_file.empty() == options.replay_file.empty()) {
      throw UsageError("--headless needs exactly one of --keys FILE and --replay FILE");
    }
    if (!options.record_file.empty() && !options.replay_file.empty()) {
      throw UsageError("--record and --replay cannot be used together");
    }
    options.action = Action::headless;
    return options;
  }
  if (!options.keys_file.empty() || !options.stream_file.empty() || options.print_screen || !options.png_file.empty()) {
    throw UsageError("--keys, --stream, --screen and --png need --headless");
  }
  if (!options.replay_file.empty() && !options.record_file.empty()) {
    throw UsageError("--record and --replay cannot be used together");
  }
  options.action = Action::play;
  return options;
}

}  // namespace zorka::app
