/*
 * Tests the export of a recorded game to an asciicast, both through recording_to_asciicast and
 * through the command line. Each test records a walk into a temporary directory and exports it;
 * the library tests parse the result with read_cast. They then compare the final screen, the event
 * times or the written file with what the recording should give.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>

#include "app/asciicast/asciicast_export.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay_fixture.hpp"
#include "machine/exit_status.hpp"
#include "support/ansi_terminal_model.hpp"

namespace {

using zorka::testing::AnsiTerminalModel;
using Json = nlohmann::json;
using zorka::testing::TempDir;

const std::string& kKeys = zorka::testing::kWalkKeys;

struct Cast {
  std::string title;  // the header's
  std::vector<double> times;
  std::vector<std::string> data;
};

// Reads an asciicast v2 text, checking every line as the format defines it.
Cast read_cast(const std::string& text) {
  Cast cast;
  std::istringstream in(text);
  std::string line;
  EXPECT_TRUE(std::getline(in, line));
  const Json header = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  EXPECT_TRUE(header.is_object()) << line;
  EXPECT_EQ(header.value("version", 0), 2);
  EXPECT_EQ(header.value("width", 0), 80);
  EXPECT_EQ(header.value("height", 0), 25);
  cast.title = header.value("title", "");
  while (std::getline(in, line)) {
    const Json event = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    // The size is checked before the elements are indexed, and a bad event is skipped whole, so
    // `times` and `data` keep matching indexes.
    if (!event.is_array() || event.size() != 3 || !event[0].is_number() || event[1] != "o" || !event[2].is_string()) {
      ADD_FAILURE() << "not [time, \"o\", data]: " << line;
      continue;
    }
    const double time = event[0].get<double>();
    if (!cast.times.empty()) {
      // Equal times are accepted; only a step backwards fails.
      EXPECT_GE(time, cast.times.back()) << line;
    }
    cast.times.push_back(time);
    cast.data.push_back(event[2].get<std::string>());
  }
  // getline drops the newline and also accepts a last line without one, so the final newline is
  // checked on the text itself.
  EXPECT_EQ(text.back(), '\n');
  return cast;
}

TEST(AsciicastExport, PlaysBackToTheFinalScreenOfTheGame) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  const auto game = zorka::testing::record_game(42, kKeys, path);
  const auto recording = zorka::app::load_recording(path);

  const auto result = zorka::app::recording_to_asciicast(recording, zorka::app::ReplayPace{});
  // The walk's keys end before the game does, so this status is the expected one and no failure of
  // the export.
  EXPECT_EQ(result.status, zorka::kExitKeysRanOut);
  EXPECT_FALSE(result.desync);
  const Cast cast = read_cast(result.cast);
  ASSERT_GT(cast.data.size(), 10U);
  EXPECT_EQ(cast.title, "zorka, maze 42");

  // Terminals differ in the width they give ambiguous characters. The same output must build the
  // same screen under both, so it may not rely on the cursor advance after such a character.
  for (const bool ambiguous_wide : {false, true}) {
    AnsiTerminalModel terminal(ambiguous_wide);
    for (const std::string& data : cast.data) terminal.feed(data);
    EXPECT_EQ(terminal.text(), game.screen);
  }
}

TEST(AsciicastExport, KeepsTheGamesPausesAndScalesWithTheSpeed) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  zorka::testing::record_game(3, kKeys, path);
  const auto recording = zorka::app::load_recording(path);

  const auto normal = zorka::app::recording_to_asciicast(recording, zorka::app::ReplayPace{});
  const Cast cast = read_cast(normal.cast);
  // The prologue alone waits 3 + 5 + 5 seconds; every key adds its typing time.
  const double keys = static_cast<double>(recording.keys.size());
  // A lower bound: the 13 seconds of the prologue plus kKeySeconds for each recorded key.
  EXPECT_GE(normal.seconds, 13 + keys * zorka::app::ReplayPace::kKeySeconds);
  // The last event falls at the total length, rounded to whole microseconds as the cast's times
  // are.
  EXPECT_DOUBLE_EQ(cast.times.back(), std::round(normal.seconds * 1e6) / 1e6);

  // The prologue's first page stays up for its 3 seconds before its second line.
  std::size_t first_page = 0;
  while (first_page < cast.data.size() && cast.data[first_page].find("かつて") == std::string::npos) ++first_page;
  // Also fails when the text is not found: first_page then equals the size. The assertion keeps
  // both indexes below in range.
  ASSERT_LT(first_page + 1, cast.data.size());
  EXPECT_NEAR(cast.times[first_page + 1] - cast.times[first_page], 3.0, 1e-6);

  zorka::app::ReplayPace fast;
  fast.speed = 4;
  const auto quick = zorka::app::recording_to_asciicast(recording, fast);
  // Speed 4 divides the whole length, key time as well as pauses: 20 seconds would become 5.
  EXPECT_NEAR(quick.seconds, normal.seconds / 4, 1e-3);
}

TEST(AsciicastExport, CommandLineWritesANewFileAndRefusesAnExistingOne) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  zorka::testing::record_game(9, kKeys, path);
  const std::string out = dir.file("game.cast");
  auto run = zorka::testing::run_zorka_line("--replay " + path + " --asciicast " + out + " --speed 2");
  EXPECT_EQ(run.status, zorka::kExitKeysRanOut) << run.err;
  const std::string cast = zorka::testing::slurp(out);
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(cast.rfind("{\"version\": 2, \"width\": 80, \"height\": 25", 0), 0U);

  // The same output path again: the run must end with the usage status and leave the first cast,
  // made at speed 2, byte for byte as it was.
  run = zorka::testing::run_zorka_line("--replay " + path + " --asciicast " + out);
  EXPECT_EQ(run.status, zorka::kExitUsage);
  EXPECT_EQ(run.err.rfind("zorka: " + out + ": the file exists", 0), 0U) << run.err;
  EXPECT_EQ(zorka::testing::slurp(out), cast);

  // With `-` the cast goes to standard output. No speed is given, so it must equal the library's
  // result at the default pace, with nothing else printed there.
  run = zorka::testing::run_zorka_line("--replay " + path + " --asciicast -");
  const auto recording = zorka::app::load_recording(path);
  EXPECT_EQ(run.out, zorka::app::recording_to_asciicast(recording, zorka::app::ReplayPace{}).cast);
}

}  // namespace
