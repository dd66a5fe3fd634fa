// The command-line parser takes any arguments: the input is the argument
// list, each argument ended by a NUL byte. It either gives options that a
// run can use (every number in its range, every file option with a name,
// one way to get keys for a headless run) or refuses with a usage error:
// one line, no control characters from the arguments, of a sane length.
// Nothing else may come out of it, and the same arguments give the same
// answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "fuzz_check.hpp"

using namespace zorka;

namespace {

// The answer to one argument list: the options, or the usage message.
struct Answer {
  bool parsed = false;
  app::Options options;
  std::string message;
};

Answer parse(const std::vector<std::string>& args) {
  Answer answer;
  try {
    answer.options = app::parse_command_line(args);
    answer.parsed = true;
  } catch (const app::UsageError& error) {
    answer.message = error.what();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "not a usage error: %s\n", error.what());
    FUZZ_CHECK(false);
  }
  return answer;
}

void check_message(const std::string& message) {
  FUZZ_CHECK(!message.empty());
  FUZZ_CHECK(message.size() < 600);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
  }
}

void check_options(const app::Options& options) {
  if (options.seed) FUZZ_CHECK(*options.seed >= 0 && *options.seed <= 255);
  if (options.maze) FUZZ_CHECK(*options.maze >= -1 && *options.maze <= 255);
  FUZZ_CHECK(options.speed >= 0.01 && options.speed <= 1000);
  if (options.scale) FUZZ_CHECK(*options.scale >= 1 && *options.scale <= 8);
  if (options.volume) FUZZ_CHECK(*options.volume >= 0 && *options.volume <= 100);
  FUZZ_CHECK(!options.frontend.empty());
  switch (options.action) {
    case app::Action::headless:
      FUZZ_CHECK(options.keys_file.empty() != options.replay_file.empty());
      FUZZ_CHECK(options.record_file.empty() || options.replay_file.empty());
      break;
    case app::Action::asciicast: FUZZ_CHECK(!options.replay_file.empty() && !options.asciicast_file.empty()); break;
    case app::Action::maze: FUZZ_CHECK(options.maze.has_value()); break;
    case app::Action::play:
      // Options of headless runs only are refused, never ignored.
      FUZZ_CHECK(options.keys_file.empty() && options.stream_file.empty() && options.png_file.empty());
      FUZZ_CHECK(!options.print_screen);
      FUZZ_CHECK(options.record_file.empty() || options.replay_file.empty());
      break;
    case app::Action::help:
    case app::Action::version: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t at = 0;
  while (at < text.size() && args.size() < 64) {
    std::size_t end = text.find('\0', at);
    if (end == std::string_view::npos) end = text.size();
    args.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  const Answer answer = parse(args);
  if (answer.parsed) {
    check_options(answer.options);
  } else {
    check_message(answer.message);
  }
  const Answer again = parse(args);
  FUZZ_CHECK(again.parsed == answer.parsed && again.message == answer.message);
  if (answer.parsed) FUZZ_CHECK(again.options.action == answer.options.action);
  return 0;
}
