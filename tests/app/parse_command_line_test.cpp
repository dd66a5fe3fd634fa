// The command line as the program reads it: each accepted line and the
// options it gives, each refused line and the reason it gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

using zorka::Language;
using zorka::app::Action;
using zorka::app::Options;
using zorka::app::parse_command_line;
using zorka::app::UsageError;

using Args = std::vector<std::string>;

// Drives the command line parser from two tables, one of lines it must accept and one of lines it
// must refuse. An accepted row carries a function that inspects the parsed options; a refused row
// carries text that must occur in the message of the UsageError thrown. Both loops put the row's
// arguments in the trace and catch that exception row by row, so a failing row is named and the
// rows after it still run.
TEST(ParseCommandLine, AcceptedLinesGiveTheirOptions) {
  const struct {
    Args args;
    // Looks only at the options its row is about; a field it leaves out is not checked for that
    // row.
    std::function<void(const Options&)> check;
  } cases[] = {
      {{},
       [](const Options& o) {
         // An empty line is a plain game in the terminal. Seed and language must test false here,
         // meaning that none was given.
         EXPECT_EQ(o.action, Action::play);
         EXPECT_FALSE(o.seed);
         EXPECT_EQ(o.frontend, "terminal");
         EXPECT_FALSE(o.language);
         EXPECT_FALSE(o.mute);
       }},
      {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0); }},
      {{"--seed", "255"}, [](const Options& o) { EXPECT_EQ(o.seed, 255); }},
      {{"--record", "game.zrec", "--seed", "7"},
       [](const Options& o) {
         // Recording does not change the action: the game is still played, and the file name is
         // only kept beside the seed.
         EXPECT_EQ(o.action, Action::play);
         EXPECT_EQ(o.record_file, "game.zrec");
         EXPECT_EQ(o.seed, 7);
       }},
      {{"--replay", "game.zrec", "--speed", "2.5"},
       [](const Options& o) {
         // A replay without --headless counts as play too, which is also where --speed is
         // accepted.
         EXPECT_EQ(o.action, Action::play);
         EXPECT_EQ(o.replay_file, "game.zrec");
         EXPECT_DOUBLE_EQ(o.speed, 2.5);
       }},
      {{"--headless", "--keys", "k", "--stream", "-", "--seed", "12"},
       [](const Options& o) {
         EXPECT_EQ(o.action, Action::headless);
         EXPECT_EQ(o.keys_file, "k");
         // The dash is kept as it was typed; the parser does not turn it into anything else.
         EXPECT_EQ(o.stream_file, "-");
         EXPECT_EQ(o.seed, 12);
         // Asking for the stream does not ask for the screen as well; the next row sets this with
         // --screen.
         EXPECT_FALSE(o.print_screen);
       }},
      {{"--headless", "--replay", "r", "--screen", "--png", "p.png"},
       [](const Options& o) {
         EXPECT_EQ(o.action, Action::headless);
         EXPECT_EQ(o.replay_file, "r");
         EXPECT_TRUE(o.print_screen);
         EXPECT_EQ(o.png_file, "p.png");
       }},
      {{"--replay", "r", "--asciicast", "out.cast"},
       [](const Options& o) {
         // The same --replay that gives play in an earlier row gives this action once --asciicast
         // is added.
         EXPECT_EQ(o.action, Action::asciicast);
         EXPECT_EQ(o.asciicast_file, "out.cast");
       }},
      {{"--maze", "47"},
       [](const Options& o) {
         EXPECT_EQ(o.action, Action::maze);
         // The row below expects -1 for "all", a value no single maze can have, since the numbers
         // run from 0 to 255.
         EXPECT_EQ(o.maze, 47);
       }},
      {{"--maze", "all"}, [](const Options& o) { EXPECT_EQ(o.maze, -1); }},
      {{"--help"}, [](const Options& o) { EXPECT_EQ(o.action, Action::help); }},
      {{"--version"}, [](const Options& o) { EXPECT_EQ(o.action, Action::version); }},
      {{"--lang", "en"}, [](const Options& o) { EXPECT_EQ(o.language, Language::en); }},
      // Frontends by name, --window and --headless their aliases.
      {{"--frontend", "window", "--scale", "3"},
       [](const Options& o) {
         // Choosing the window changes the frontend but not the action, unlike the headless
         // frontend further down.
         EXPECT_EQ(o.action, Action::play);
         EXPECT_EQ(o.frontend, "window");
         EXPECT_EQ(o.scale, 3);
       }},
      {{"--window"}, [](const Options& o) { EXPECT_EQ(o.frontend, "window"); }},
      {{"--frontend", "terminal", "--replay", "r"}, [](const Options& o) { EXPECT_EQ(o.frontend, "terminal"); }},
      {{"--frontend", "lines"}, [](const Options& o) { EXPECT_EQ(o.frontend, "lines"); }},
      {{"--frontend", "headless", "--keys", "k"},
       [](const Options& o) {
         // The long form has to set both fields, the action as well as the name, to be equal to
         // --headless.
         EXPECT_EQ(o.action, Action::headless);
         EXPECT_EQ(o.frontend, "headless");
       }},
      {{"--continue", "game.zrec", "--frontend", "window", "--lang", "en"},
       [](const Options& o) {
         EXPECT_EQ(o.action, Action::play);
         EXPECT_EQ(o.continue_file, "game.zrec");
         EXPECT_EQ(o.frontend, "window");
       }},
      {{"--headless", "--continue", "game.zrec", "--keys", "k", "--screen"},
       [](const Options& o) {
         // A headless run that continues a game still takes its input from --keys, and --continue
         // does not clash with it.
         EXPECT_EQ(o.action, Action::headless);
         EXPECT_EQ(o.continue_file, "game.zrec");
         EXPECT_EQ(o.keys_file, "k");
       }},
      {{"--lang", "ja", "--mute"},
       [](const Options& o) {
         EXPECT_EQ(o.language, Language::ja);
         EXPECT_TRUE(o.mute);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    try {
      c.check(parse_command_line(c.args));
    } catch (const UsageError& error) {
      // Without this catch the first refused row would end the whole test and hide the results of
      // the rows below it.
      ADD_FAILURE() << "refused: " << error.what();
    }
  }
}

TEST(ParseCommandLine, RefusedLinesSayWhy) {
  const struct {
    Args args;
    // Being a part, it can stop early: the row for -1 leaves out the quoted value, and three rows
    // share "need --headless" without naming their option.
    std::string reason;  // a part of the message
  } cases[] = {
      {{"--seed", "256"}, "--seed wants a number from 0 to 255, not '256'"},
      {{"--seed", "-1"}, "--seed wants a number from 0 to 255"},
      {{"--seed", "x"}, "--seed wants a number from 0 to 255, not 'x'"},
      {{"--seed"}, "--seed needs a value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--help", "extra"}, "unknown option 'extra'"},
      {{"--headless"}, "--headless needs exactly one of --keys FILE and --replay FILE"},
      {{"--headless", "--keys", "k", "--replay", "r"}, "--headless needs exactly one of --keys FILE and --replay FILE"},
      {{"--headless", "--keys", "a", "--keys", "b"}, "--keys is given twice"},
      // The clash is named before what the mode lacks.
      {{"--window", "--headless"}, "--window cannot be used with --headless"},
      {{"--headless", "--replay", "r", "--speed", "2"}, "--speed cannot be used with --headless"},
      {{"--keys", "k"}, "need --headless"},
      {{"--stream", "s"}, "need --headless"},
      {{"--png", "p"}, "need --headless"},
      {{"--maze", "300"}, "--maze wants a number from 0 to 255, not '300'"},
      {{"--speed", "2"}, "--speed needs --replay FILE"},
      {{"--replay", "r", "--speed", "0"}, "--speed wants a number from 0.01 to 1000, not '0'"},
      {{"--replay", "r", "--speed", "fast"}, "--speed wants a number from 0.01 to 1000"},
      {{"--lang", "fr"}, "--lang wants en or ja, not 'fr'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    try {
      // The result is dropped because only the exception matters; getting past this call means the
      // line was accepted.
      parse_command_line(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      // find() gives npos when the reason does not occur, and the full message is then printed to
      // compare with the row.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
