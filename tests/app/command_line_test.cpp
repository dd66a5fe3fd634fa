// The command line of the real binary: options, exit statuses, errors, and
// what a headless run prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/command_line.hpp"
#include "machine/exit_status.hpp"
#include "support/run_binary.hpp"

using namespace zorka::testing;

namespace {

// Tests that start the real binary, whose path comes from the environment. GoogleTest builds a new
// fixture for each test, so files written by one are not seen through the members of another.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (zorka::testing::binary_path().empty()) GTEST_SKIP() << "ZORKA_BINARY is not set";
    // The skip above returns from SetUp, so this file is made only when the test will run. An
    // empty script stops a game at the first key it asks for.
    write_file(empty_keys_, "");
  }
  // A file of this name in the test's own temporary directory.
  [[nodiscard]] std::string temp_path(const std::string& name) const { return dir_.file(name); }

  // Must stay declared before empty_keys_: members are initialised in this order, and the path
  // below is built from this directory.
  zorka::testing::TempDir dir_;
  const std::string empty_keys_ = temp_path("empty.keys");
};

// The newline is dropped and a final one adds no extra line: "a\n\nb\n" gives three lines, the
// middle one empty. Tests that count screen rows rely on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An error is one line on stderr, "zorka: ...", and nothing on stdout.
::testing::AssertionResult one_line_error(const RunResult& r, const std::string& must_contain = "") {
  // The prefix test comes first because it fails on an empty stderr, and the short circuit then
  // keeps back() from being called on an empty string.
  if (r.err.rfind("zorka: ", 0) != 0 || r.err.back() != '\n' || std::count(r.err.begin(), r.err.end(), '\n') != 1) {
    return ::testing::AssertionFailure() << "stderr is not one 'zorka: ' line: " << r.err;
  }
  // The default, an empty string, is found in any text, so callers that pass nothing skip this
  // check.
  if (r.err.find(must_contain) == std::string::npos) {
    return ::testing::AssertionFailure() << "stderr does not name '" << must_contain << "': " << r.err;
  }
  if (!r.out.empty()) return ::testing::AssertionFailure() << "stdout not empty: " << r.out;
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(CommandLine, HelpAndVersionGoToStdoutWithStatus0) {
  const RunResult help = run_zorka({"--help"});
  EXPECT_EQ(help.status, zorka::kExitSuccess);
  // rfind with position 0 can match only at the start, so this is a prefix test that does not
  // search the rest of the text.
  EXPECT_EQ(help.out.rfind("usage: zorka", 0), 0U) << help.out;
  for (const char* option :
       {"--seed", "--headless", "--keys", "--stream", "--screen", "--png", "--lang", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");
  const RunResult version = run_zorka({"--version"});
  EXPECT_EQ(version.status, zorka::kExitSuccess);
  EXPECT_EQ(version.out.rfind("zorka ", 0), 0U);
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
  EXPECT_EQ(version.err, "");
}

TEST_F(CommandLine, UsageErrorsExitWith2AndOneLine) {
  // The values lie just outside what is taken: seed 256 and -1 are to be refused, while 0 plays a
  // game further down. Scale and aspect need --window, and language names are lower case. --mute
  // is refused with --headless although the terminal takes it. --record - may not share stdout
  // with --screen, whereas --stream - may.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"stray"},
      {"--seed"},
      {"--seed", "256"},
      {"--seed", "-1"},
      {"--seed", "12x"},
      {"--seed", ""},
      {"--headless"},
      {"--headless", "--seed", "3"},
      {"--headless", "--keys", empty_keys_, "--replay", empty_keys_},
      {"--keys", empty_keys_},
      {"--screen"},
      {"--stream", "-"},
      {"--headless", "--keys"},
      {"--lang"},
      {"--lang", "fr"},
      {"--lang", "EN"},
      {"--headless", "--keys", empty_keys_, "--lang", ""},
      {"--scale", "2"},
      {"--aspect", "4:3", "--seed", "3"},
      {"--window", "--scale", "0"},
      {"--window", "--scale", "9"},
      {"--window", "--scale", "2x"},
      {"--window", "--aspect", "16:9"},
      {"--window", "--headless", "--keys", empty_keys_},
      {"--mute", "--headless", "--keys", empty_keys_},
      {"--window", "--replay", empty_keys_, "--asciicast", "-"},
      {"--headless", "--keys", empty_keys_, "--record", "-", "--screen"},
  };
  for (const auto& args : cases) {
    const RunResult r = run_zorka(args);
    EXPECT_EQ(r.status, zorka::kExitUsage) << ::testing::PrintToString(args);
    EXPECT_TRUE(one_line_error(r)) << ::testing::PrintToString(args);
  }
}

TEST_F(CommandLine, FilesThatCannotBeReadOrWrittenAreNamed) {
  const std::string missing = temp_path("no-such.keys");
  // An existing directory: on POSIX systems it can be opened for reading, but reading from it
  // fails, so this reaches a different failure than the missing file does.
  const std::string folder = ::testing::TempDir();
  // The parent directory does not exist, so creating the file fails even for root, whom permission
  // bits would not stop.
  const std::string unwritable = temp_path("no-such-dir") + "/stream";
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"--headless", "--keys", missing}, missing},
      {{"--headless", "--keys", folder}, folder},
      {{"--headless", "--replay", missing}, missing},
      {{"--headless", "--keys", empty_keys_, "--stream", unwritable}, unwritable},
  };
  for (const Case& c : cases) {
    const RunResult r = run_zorka(c.args);
    EXPECT_EQ(r.status, zorka::kExitUsage) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(one_line_error(r, c.named)) << ::testing::PrintToString(c.args);
  }
}

TEST_F(CommandLine, PlayingWithoutATerminalSuggestsHeadless) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--seed", "5"}}) {
    const RunResult r = run_zorka(args);  // stdin is /dev/null, stdout a file
    EXPECT_EQ(r.status, zorka::kExitUsage);
    EXPECT_TRUE(one_line_error(r, "--headless"));
  }
}

TEST_F(CommandLine, TheWindowWithoutADisplaySaysSoInOneLine) {
  const char* display = std::getenv("DISPLAY");
  // A copy, because the pointer from getenv may no longer be valid once the variable is unset. The
  // binary inherits this process's environment, which is why the variables are removed here.
  const std::string saved = display != nullptr ? display : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const RunResult r = run_zorka({"--window", "--seed", "5"});
  // Put back before the checks, and only if it was set: an empty DISPLAY is not the same as none.
  if (display != nullptr) ::setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(r.status, 2);
  // "no display", or in a build without SDL2, that there is no window.
  EXPECT_TRUE(one_line_error(r, "window"));
  EXPECT_TRUE(r.out.empty());
}

// Calls the parser directly instead of starting the binary, so it needs neither ZORKA_BINARY nor a
// display.
TEST(CommandLineWindow, TheWindowsOptionsAreTakenAndMuteGoesWithAnyFrontend) {
  using zorka::app::parse_command_line;
  const auto window =
      parse_command_line({"--window", "--scale", "3", "--aspect", "4:3", "--mute", "--seed", "4", "--volume", "0"});
  EXPECT_EQ(window.frontend, "window");
  EXPECT_EQ(window.scale, 3);
  EXPECT_EQ(window.crt_aspect, true);
  // A volume of 0 is a value that was given; it must stay distinct from the nullopt of an option
  // left out, checked below.
  EXPECT_EQ(window.volume, 0);
  EXPECT_TRUE(window.mute);
  EXPECT_EQ(window.seed, 4);
  // What is not given is left to the window's remembered settings.
  const auto square = parse_command_line({"--window", "--aspect", "1:1", "--replay", "game.zrk", "--speed", "2"});
  EXPECT_EQ(square.crt_aspect, false);
  EXPECT_EQ(square.scale, std::nullopt);
  EXPECT_EQ(square.volume, std::nullopt);
  // -1 and 101 lie just outside the range of 0 to 100, and "50%" shows that a number followed by
  // anything else is refused too.
  for (const char* bad : {"-1", "101", "50%", "loud"}) {
    EXPECT_THROW(parse_command_line({"--window", "--volume", bad}), zorka::app::UsageError) << bad;
  }
  EXPECT_THROW(parse_command_line({"--volume", "50"}), zorka::app::UsageError);  // needs --window
  const auto terminal = parse_command_line({"--mute"});
  EXPECT_EQ(terminal.frontend, "terminal");
  EXPECT_TRUE(terminal.mute);
}

TEST_F(CommandLine, ARunWhoseScriptRunsOutStopsWithStatus3AndPrintsTheScreen) {
  const RunResult r = run_zorka({"--headless", "--seed", "3", "--keys", empty_keys_, "--screen"});
  EXPECT_EQ(r.status, zorka::kExitKeysRanOut);
  // Running out of keys has its own exit status and is not reported as an error.
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> rows = lines_of(r.out);
  // An ASSERT, since the rows are indexed below. Blank rows are printed as empty lines, so the
  // count is the full height of the screen.
  ASSERT_EQ(rows.size(), 25U) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  // The title screen, waiting for the first ability digit.
  EXPECT_EQ(rows[1], "            ミルトラン・「ゾルカ」　第２章");
  EXPECT_EQ(rows[10], "                知力　");
  // Only ASCII spaces count as trailing blanks. Row 10 ends in an ideographic space, whose last
  // UTF-8 byte is 0x80, and passes.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].empty() || rows[i].back() != ' ') << "row " << i << " keeps trailing blanks";
  }
}

TEST_F(CommandLine, TheStreamGoesToAFileOrToStdout) {
  const std::string stream_path = temp_path("run.stream");
  const RunResult to_file = run_zorka({"--headless", "--seed", "9", "--keys", empty_keys_, "--stream", stream_path});
  EXPECT_EQ(to_file.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(to_file.out, "");
  const std::string stream = zorka::testing::slurp(stream_path);
  // Start-up: clear, hide the function-key row, hide the cursor.
  EXPECT_EQ(stream.rfind("\x1b*\x1b[>1h\x1b[>5h", 0), 0U);

  // The same seed and script give the same bytes, so the file written by the first run serves as
  // the expected output here.
  const RunResult to_stdout = run_zorka({"--headless", "--seed", "9", "--keys", empty_keys_, "--stream", "-"});
  EXPECT_EQ(to_stdout.status, zorka::kExitKeysRanOut);
  EXPECT_EQ(to_stdout.out, stream);

  const RunResult both = run_zorka({"--headless", "--seed", "9", "--keys", empty_keys_, "--stream", "-", "--screen"});
  const RunResult screen = run_zorka({"--headless", "--seed", "9", "--keys", empty_keys_, "--screen"});
  EXPECT_EQ(both.out, stream + screen.out);  // the stream first, then the screen
}

TEST_F(CommandLine, AWholeGameEndsWithTheFarewellAndStatus0) {
  const std::string keys = temp_path("game.keys");
  write_file(keys, whole_game_keys());
  const RunResult r = run_zorka({"--headless", "--seed", "0", "--keys", keys, "--screen"});
  // Status 0 rather than 3 shows that the game reached its own end before the script was used up.
  EXPECT_EQ(r.status, zorka::kExitSuccess);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> rows = lines_of(r.out);
  ASSERT_EQ(rows.size(), 25U) << r.out;
  EXPECT_EQ(rows[0], "ばいばいき〜ん！");
  EXPECT_EQ(rows[1].rfind("presented by.", 0), 0U) << rows[1];
}

TEST_F(CommandLine, TheLanguageChangesTheWordsOfTheSameGame) {
  const std::string keys = temp_path("lang.keys");
  write_file(keys, whole_game_keys());
  // The extra options go after the common ones, so the three runs differ in nothing but the
  // language.
  const auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--seed", "0", "--keys", keys, "--screen"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_zorka(args);
  };
  const RunResult english = run({"--lang", "en"});
  const RunResult japanese = run({"--lang", "ja"});
  const RunResult plain = run({});
  EXPECT_EQ(english.status, zorka::kExitSuccess) << english.err;
  // at() throws if the run printed nothing, where operator[] would read past the end of an empty
  // vector.
  EXPECT_EQ(lines_of(english.out).at(0), "Bye-bye-kiiin!");
  EXPECT_EQ(japanese.out, plain.out);  // Japanese is the default
  EXPECT_EQ(lines_of(japanese.out).at(0), "ばいばいき〜ん！");
}

TEST_F(CommandLine, TheSeedFixesTheGame) {
  const std::string keys = temp_path("seed.keys");
  write_file(keys, whole_game_keys());
  const auto stream_of = [&](std::vector<std::string> extra) {
    // Compares the whole stream, not just the last screen, so a difference anywhere in the game
    // shows. The seed is left out here for the run that goes without one.
    std::vector<std::string> args = {"--headless", "--keys", keys, "--stream", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_zorka(args);
  };
  const RunResult first = stream_of({"--seed", "17"});
  const RunResult again = stream_of({"--seed", "17"});
  const RunResult other = stream_of({"--seed", "18"});
  const RunResult clock = stream_of({});  // the clock picks the maze
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
  // The script is fixed but the maze is not known beforehand, so the keys may finish the game or
  // run out; both are right, and an error is not.
  EXPECT_TRUE(clock.status == zorka::kExitSuccess || clock.status == zorka::kExitKeysRanOut)
      << clock.status << " " << clock.err;
}
