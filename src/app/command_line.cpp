// The command line: the options, which go together, and the --help text.
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "app/files/shown_text.hpp"
#include "app/frontends.hpp"

namespace zorka::app {
namespace {

// Serves --seed and --maze alike, so the caller passes the option name for the message. from_chars
// takes no leading blank or plus sign, and ptr must reach the end: "12x" stops at the x and is
// refused, as is "256" by the range.
int parse_seed(const std::string& option, const std::string& text) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 0 || value > 255) {
    throw UsageError(option + " wants a number from 0 to 255, not '" + shown(text) + "'");
  }
  return value;
}

double parse_speed(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The range is written as a negated "inside" test because from_chars also reads "nan", for which
  // every comparison is false; value < 0.01 || value > 1000 would let it through. "inf" fails the
  // upper bound, and "1e3" is accepted as 1000.
  if (ec != std::errc{} || ptr != end || !(value >= 0.01 && value <= 1000)) {
    throw UsageError("--speed wants a number from 0.01 to 1000, not '" + shown(text) + "'");
  }
  return value;
}

int parse_scale(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 1 || value > 8) {
    throw UsageError("--scale wants a whole number from 1 to 8, not '" + shown(text) + "'");
  }
  return value;
}

int parse_volume(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 0 || value > 100) {
    throw UsageError("--volume wants a whole number from 0 to 100, not '" + shown(text) + "'");
  }
  return value;
}

// True stands for the CRT's 4:3 picture, the sense of Options::crt_aspect. Only these two
// spellings are accepted; no other ratio is computed.
bool parse_aspect(const std::string& text) {
  if (text == "4:3") return true;
  if (text == "1:1") return false;
  throw UsageError("--aspect wants 4:3 (the CRT's picture) or 1:1 (square dots), not '" + shown(text) + "'");
}

Language parse_language(const std::string& text) {
  const std::optional<Language> language = language_from_code(text);
  if (!language) throw UsageError("--lang wants en or ja, not '" + shown(text) + "'");
  return *language;
}

}  // namespace

std::string help_text() {
  // One line per option, within 80 columns; the manual page says the rest.
  std::string text =
      "usage: zorka [options]\n"
      "A turn-based dungeon RPG for the terminal or a window. CTRL+Q: power switch.\n"
      "\n"
      "  --seed N         play maze N (0..255); without it the clock picks the maze\n"
      "  --record FILE    play and record the game to a new FILE (with --headless too)\n"
      "  --continue FILE  replay a recorded game that was cut short, play on, append\n"
      "  --replay FILE    watch a recording (with --headless: run it with no terminal)\n"
      "  --frontend NAME  play or watch on that frontend (the list below)\n"
      "  --window         --frontend window: a window of its own\n"
      "  --scale N        with --window: the 640x400 picture N times (1..8, default 2)\n"
      "  --aspect 4:3     with --window: the CRT's 4:3 picture (default 1:1, square)\n"
      "  --volume N       with --window: the buzzer's volume, 0..100 (remembered)\n"
      "  --mute           no bell and no buzzer sound\n"
      "  --headless       --frontend headless: no terminal, keys from a file\n"
      "  --keys FILE      key script for --headless: each byte is one key press\n"
      "  --stream FILE    with --headless: console stream to FILE ('-' for stdout)\n"
      "  --screen         with --headless: print the final screen as UTF-8 text\n"
      "  --png FILE       with --headless: the final screen as a PNG ('-' for stdout)\n"
      "  --speed X        with --replay: play X times as fast (0.01..1000, default 1)\n"
      "  --asciicast OUT  with --replay: asciicast v2 export to OUT ('-' for stdout)\n"
      "  --lang en|ja     play or show the game in English or Japanese (default ja)\n"
      "  --maze N|all     print the maze of seed N (or all 256) as a text map\n"
      "  --help           show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "frontends:\n";
  for (const FrontendEntry& entry : frontends()) {
    std::string name(entry.name);
    // Pads a short name to 15 columns and leaves a longer one whole, since resize to a smaller
    // size would cut it. With two blanks on either side the help starts at column 19, in line with
    // the options above.
    name.resize(std::max<std::size_t>(name.size(), 15), ' ');
    text += "  " + name + "  " + std::string(entry.help) + "\n";
  }
  return text;
}

namespace {

// The options that go with each kind of run; any other option given with it
// would be ignored, which is a usage error.
std::vector<std::string_view> allowed_with(Action action, bool replay) {
  // The views point at string literals, so they outlive the call. The lists say only what may
  // appear with an action; pairs that exclude each other, such as --keys and --replay under
  // headless, are refused in parse_command_line.
  switch (action) {
    case Action::help: return {"--help"};
    case Action::version: return {"--version"};
    case Action::maze: return {"--maze"};
    case Action::asciicast: return {"--replay", "--asciicast", "--speed", "--lang"};
    case Action::headless:
      return {"--headless", "--seed",   "--keys", "--replay", "--record",
              "--stream",   "--screen", "--png",  "--lang",   "--continue"};
    case Action::play:
      if (replay) {
        return {"--replay", "--speed", "--lang", "--window", "--frontend", "--scale", "--aspect", "--volume", "--mute"};
      }
      return {"--seed",     "--record", "--continue", "--lang",   "--window",
              "--frontend", "--scale",  "--aspect",   "--volume", "--mute"};
  }
  // Reached only by a value outside the enumerators, as every Action returns above. An empty list
  // would then make reject_ignored refuse whatever option was given.
  return {};
}

// Names the first offending option in command-line order. `given` must hold the names as
// parse_command_line normalises them, so that "--frontend headless" is looked up as --headless;
// `main` only fills in the message.
void reject_ignored(const std::vector<std::string>& given, Action action, bool replay, const std::string& main) {
  const std::vector<std::string_view> allowed = allowed_with(action, replay);
  for (const std::string& option : given) {
    if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
      std::string message = option;
      message += " cannot be used with ";
      message += main;
      message += " (it would be ignored)";
      throw UsageError(message);
    }
  }
}

}  // namespace

// Works in two passes: the loop checks each argument alone and stores its value, then the checks
// below judge the combination and pick the action. A bad value is therefore reported even beside
// --help. The order of the later checks decides which message a command line with several mistakes
// gets.
Options parse_command_line(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> given;  // the options, each once, in order
  const auto given_option = [&given](std::string_view option) {
    return std::find(given.begin(), given.end(), option) != given.end();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = args[i] == "-h" ? "--help" : args[i];
    // Takes the next argument by advancing i, so a branch must call it just once. Whatever follows
    // is taken, even if it looks like an option: "--keys --mute" names a key script called
    // "--mute".
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      // The checks below read an empty string in Options as "not given", so an empty value must
      // not get that far.
      if (args[i + 1].empty()) throw UsageError(arg + " needs a value, not an empty one");
      return args[++i];
    };
    // A new option needs an entry here, a branch in the chain below if it sets a field, and a
    // place in allowed_with for each action it suits. --help, --version and --headless have no
    // branch because they are looked up in `given` afterwards.
    static constexpr std::string_view kOptions[] = {
        "--help",   "--version", "--headless", "--seed",      "--keys",  "--replay",   "--record",
        "--stream", "--screen",  "--png",      "--asciicast", "--speed", "--maze",     "--lang",
        "--window", "--scale",   "--aspect",   "--volume",    "--mute",  "--continue", "--frontend"};
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) == std::end(kOptions)) {
      throw UsageError("unknown option '" + shown(arg) + "' (try --help)");
    }
    // --window and --headless are the frontend table's names as options of
    // their own; --frontend with either name counts as that option.
    std::string as_given = arg;
    // Only peeks at the next argument; value() consumes it in the --frontend branch. With nothing
    // following, the name stays --frontend and value() reports the missing value.
    if (arg == "--frontend" && i + 1 < args.size() && (args[i + 1] == "window" || args[i + 1] == "headless")) {
      as_given = "--" + args[i + 1];
    }
    // Compares normalised names, so "--frontend window --window" is a repeat of --window.
    // "--frontend terminal --window" has two different names and falls to the next check.
    if (given_option(as_given)) throw UsageError(as_given + " is given twice");
    // A mix with --headless passes here and is refused later, because no list in allowed_with
    // holds --headless together with --window or --frontend.
    if ((as_given == "--frontend" || as_given == "--window") &&
        (given_option("--frontend") || given_option("--window"))) {
      throw UsageError("choose one frontend: --frontend NAME, --window and --headless each choose one");
    }
    given.push_back(as_given);
    if (arg == "--seed") {
      options.seed = parse_seed(arg, value());
    } else if (arg == "--keys") {
      options.keys_file = value();
    } else if (arg == "--replay") {
      options.replay_file = value();
    } else if (arg == "--record") {
      options.record_file = value();
    } else if (arg == "--continue") {
      options.continue_file = value();
      if (options.continue_file == "-") throw UsageError("--continue wants the recording's file, not '-'");
    } else if (arg == "--frontend") {
      // The name is stored as typed and not compared with frontends() here. "--frontend headless"
      // also lands here, but the mode is chosen below from `given`, where it stands as --headless.
      options.frontend = value();
    } else if (arg == "--stream") {
      options.stream_file = value();
    } else if (arg == "--mute") {
      options.mute = true;
    } else if (arg == "--screen") {
      options.print_screen = true;
    } else if (arg == "--png") {
      options.png_file = value();
    } else if (arg == "--asciicast") {
      options.asciicast_file = value();
    } else if (arg == "--speed") {
      options.speed = parse_speed(value());
    } else if (arg == "--lang") {
      options.language = parse_language(value());
    } else if (arg == "--window") {
      options.frontend = "window";
    } else if (arg == "--scale") {
      options.scale = parse_scale(value());
    } else if (arg == "--aspect") {
      options.crt_aspect = parse_aspect(value());
    } else if (arg == "--volume") {
      options.volume = parse_volume(value());
    } else if (arg == "--maze") {
      const std::string& which = value();
      // parse_seed returns 0 to 255 or throws, so -1 cannot be mistaken for a seed.
      options.maze = (which == "all") ? -1 : parse_seed(arg, which);
    }
  }
  const bool replay = !options.replay_file.empty();
  // These three return before the checks on play options, so reject_ignored has to refuse
  // everything else here. With --help and --version together, --help is tried first and --version
  // is the one refused.
  for (const auto& [option, action] : {std::pair{"--help", Action::help}, std::pair{"--version", Action::version},
                                       std::pair{"--maze", Action::maze}}) {
    if (given_option(option)) {
      reject_ignored(given, action, replay, option);
      options.action = action;
      return options;
    }
  }
  // allowed_with lists these for any live game, with or without --window, so this is the check
  // that ties them to the window.
  for (const char* option : {"--scale", "--aspect", "--volume"}) {
    if (given_option(option) && !given_option("--window")) throw UsageError(std::string(option) + " needs --window");
  }
  // Both the headless and the play list hold --continue beside --seed and --record, so the clash
  // has to be caught here.
  if (!options.continue_file.empty()) {
    for (const char* option : {"--seed", "--record", "--replay"}) {
      if (given_option(option)) {
        throw UsageError(std::string(option) + " cannot be used with --continue: the recording holds the game");
      }
    }
    if (given_option("--headless") && options.keys_file.empty()) {
      throw UsageError("--continue with --headless needs --keys FILE: the keys to play on with");
    }
  }
  // Tests whether a seed is present, not its value, so "--seed 0" is refused too.
  if (replay && options.seed) {
    throw UsageError("--seed cannot be used with --replay: the recording holds its seed");
  }
  // Asks `given` rather than options.speed, whose default of 1 looks the same as an explicit
  // "--speed 1".
  if (given_option("--speed") && !replay) throw UsageError("--speed needs --replay FILE");
  // Comes before the headless branch, so "--asciicast" with "--headless" is refused as a clash
  // with the export.
  if (!options.asciicast_file.empty()) {
    if (!replay) throw UsageError("--asciicast needs --replay FILE");
    options.action = Action::asciicast;
    for (const std::string& option : given) {
      const auto allowed = allowed_with(Action::asciicast, true);
      if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
        throw UsageError("--asciicast goes with --replay FILE and --speed X only, not with " + option);
      }
    }
    return options;
  }
  if (given_option("--headless")) {
    // An option that clashes with the mode is named before what the mode
    // still lacks: it is the mistake to mend first.
    if (given_option("--speed")) {
      throw UsageError("--speed cannot be used with --headless (a headless run takes no time)");
    }
    reject_ignored(given, Action::headless, replay, "--headless");
    // The PNG's bytes would be mixed with the text of the other output on the same stream.
    if (options.png_file == "-" && (options.stream_file == "-" || options.print_screen)) {
      throw UsageError("--png - cannot share standard output with --stream - or --screen");
    }
    if (options.record_file == "-" && options.print_screen) {
      throw UsageError("--record - cannot share standard output with --screen");
    }
    // The two empty() results are equal when both files are given or neither is, and either case
    // is an error. A continued game is exempt: it has its --keys by now, and --replay was refused
    // above.
    if (options.continue_file.empty() && options.keys_file.empty() == options.replay_file.empty()) {
      throw UsageError("--headless needs exactly one of --keys FILE and --replay FILE");
    }
    if (!options.record_file.empty() && replay) throw UsageError("--record and --replay cannot be used together");
    options.action = Action::headless;
    return options;
  }
  if (!options.keys_file.empty() || !options.stream_file.empty() || options.print_screen || !options.png_file.empty()) {
    throw UsageError("--keys, --stream, --screen and --png need --headless");
  }
  if (replay && !options.record_file.empty()) throw UsageError("--record and --replay cannot be used together");
  options.action = Action::play;
  // The checks above already refuse, with messages of their own, what the table leaves out here.
  // This call keeps the rule for an option added later without such a check.
  reject_ignored(given, options.action, replay, replay ? "--replay" : "play");
  return options;
}

}  // namespace zorka::app
