// Going on with a recorded game: a game recorded in two runs, the second a
// continuation, is the game played in one; what cannot go on is refused
// with one line and the file untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording/recording.hpp"
#include "machine/exit_status.hpp"
#include "support/files.hpp"
#include "support/game_keys.hpp"
#include "support/run_binary.hpp"

namespace {

using namespace zorka::testing;
using zorka::app::Recording;

// Maze 42 with these keys is still going after 500 of them.
constexpr int kSeed = 42;
const std::string kKeys = whole_game_keys().substr(0, 500);

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines a replay reads: no comments.
std::vector<std::string> game_lines(const std::string& text) {
  std::vector<std::string> lines = lines_of(text);
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("#"); });
  return lines;
}

Recording parsed(const std::string& text) {
  auto result = zorka::app::parse_recording(text);
  if (const auto* error = std::get_if<zorka::app::RecordingError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Recording>(std::move(result));
}

// Records the first `split` keys headless in `lang`, continues with the
// rest in `continue_lang`; the file and the screens of both runs.
struct TwoRuns {
  std::size_t first_keys = 0;  // the keys the first run recorded
  RunResult first;
  RunResult second;
  std::string text;
};

TwoRuns record_and_continue(const TempDir& dir, const std::string& name, std::size_t split, const std::string& lang,
                            const std::string& continue_lang) {
  const std::string path = dir.file(name);
  write_file(dir.file(name + ".first"), kKeys.substr(0, split));
  write_file(dir.file(name + ".rest"), kKeys.substr(split));
  TwoRuns runs;
  runs.first = run_zorka({"--headless", "--seed", std::to_string(kSeed), "--lang", lang, "--keys",
                          dir.file(name + ".first"), "--record", path});
  runs.first_keys = parsed(slurp(path)).keys.size();
  runs.second = run_zorka(
      {"--headless", "--continue", path, "--lang", continue_lang, "--keys", dir.file(name + ".rest"), "--screen"});
  runs.text = slurp(path);
  return runs;
}

// The keys that the game of all 500 script bytes takes, as its recording holds them.
std::size_t kept_whole(const TempDir& dir) {
  write_file(dir.file("all-keys"), kKeys);
  const std::string path = dir.file("all.zrec");
  std::remove(path.c_str());
  run_zorka({"--headless", "--seed", std::to_string(kSeed), "--keys", dir.file("all-keys"), "--record", path});
  return parsed(slurp(path)).keys.size();
}

TEST(Continue, TwoHundredKeysAndThreeHundredMoreAreTheGameOfFiveHundred) {
  TempDir dir;
  const std::string whole = dir.file("whole.zrec");
  write_file(dir.file("keys"), kKeys);
  const auto one = run_zorka(
      {"--headless", "--seed", std::to_string(kSeed), "--keys", dir.file("keys"), "--record", whole, "--screen"});
  ASSERT_EQ(one.status, zorka::kExitKeysRanOut) << one.err;

  const TwoRuns runs = record_and_continue(dir, "split.zrec", 200, "ja", "ja");
  EXPECT_EQ(runs.first.status, zorka::kExitKeysRanOut) << runs.first.err;
  EXPECT_EQ(runs.second.status, zorka::kExitKeysRanOut) << runs.second.err;
  EXPECT_EQ(runs.second.err, "");
  EXPECT_EQ(runs.second.out, one.out);  // the same final screen

  // Every key line and its checkpoints as in the one run; between the two
  // parts, where the first stopped, the continuation's note.
  EXPECT_EQ(game_lines(runs.text), game_lines(slurp(whole)));
  const std::vector<std::string> lines = lines_of(runs.text);
  const auto note = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.starts_with("# continued "); });
  ASSERT_NE(note, lines.end()) << runs.text;
  EXPECT_TRUE(note->ends_with(" UTC in the headless frontend")) << *note;
  EXPECT_EQ(std::count_if(lines.begin(), note, [](const std::string& l) { return l.starts_with("key "); }),
            runs.first_keys);
  EXPECT_GT(runs.first_keys, 0U);
  EXPECT_EQ(*(note - 1), "# the game was interrupted here, before its end");

  // The file is one recording: it replays the whole game from its first key.
  const auto replay = run_zorka({"--headless", "--replay", dir.file("split.zrec"), "--screen"});
  EXPECT_EQ(replay.status, zorka::kExitKeysRanOut) << replay.err;
  EXPECT_EQ(replay.err, "");
  EXPECT_EQ(replay.out, one.out);

  // And it goes on again, a note for each continuation.
  write_file(dir.file("none"), "");
  const auto again = run_zorka({"--headless", "--continue", dir.file("split.zrec"), "--keys", dir.file("none")});
  EXPECT_EQ(again.status, zorka::kExitKeysRanOut) << again.err;
  const std::string twice = slurp(dir.file("split.zrec"));
  EXPECT_EQ(std::count(twice.begin(), twice.end(), '#'), std::count(runs.text.begin(), runs.text.end(), '#') + 2);
  EXPECT_EQ(run_zorka({"--headless", "--replay", dir.file("split.zrec")}).status, zorka::kExitKeysRanOut);
}

TEST(Continue, InAnotherLanguageTheStateStillHoldsAndTheScreensAreTheRecordings) {
  TempDir dir;
  const struct {
    const char* recorded;
    const char* continued;
  } cases[] = {{"ja", "en"}, {"en", "ja"}, {"en", "en"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.recorded) + " continued in " + c.continued);
    const std::string name = std::string(c.recorded) + "-" + c.continued + ".zrec";
    const TwoRuns runs = record_and_continue(dir, name, 200, c.recorded, c.continued);
    ASSERT_EQ(runs.second.status, zorka::kExitKeysRanOut) << runs.second.err;
    write_file(dir.file("keys"), kKeys);
    const auto one = run_zorka(
        {"--headless", "--seed", std::to_string(kSeed), "--lang", c.continued, "--keys", dir.file("keys"), "--screen"});
    EXPECT_EQ(runs.second.out, one.out);  // played on in the language asked for

    const Recording recording = parsed(runs.text);
    ASSERT_EQ(recording.keys.size(), kept_whole(dir));
    EXPECT_EQ(recording.language == zorka::Language::en, std::string(c.recorded) == "en");
    const bool same = std::string(c.recorded) == c.continued;
    for (std::size_t i = runs.first_keys; i < recording.keys.size(); ++i) {
      EXPECT_TRUE(recording.keys[i].checkpoint.state.has_value());
      EXPECT_EQ(recording.keys[i].checkpoint.sum.has_value(), same) << "key " << i;
    }
    // Replayed in its own language and in the other, as far as it goes.
    for (const char* lang : {"ja", "en"}) {
      const auto replay = run_zorka({"--headless", "--replay", dir.file(name), "--lang", lang, "--screen"});
      EXPECT_EQ(replay.status, zorka::kExitKeysRanOut) << lang << ": " << replay.err;
    }
  }
}

TEST(Continue, WhatCannotGoOnIsRefusedWithOneLineAndTheFileUntouched) {
  TempDir dir;
  const std::string base = dir.file("base.zrec");
  write_file(dir.file("keys"), kKeys.substr(0, 200));
  ASSERT_EQ(
      run_zorka({"--headless", "--seed", std::to_string(kSeed), "--keys", dir.file("keys"), "--record", base}).status,
      zorka::kExitKeysRanOut);
  const std::string text = slurp(base);
  write_file(dir.file("whole"), whole_game_keys());
  const std::string over = dir.file("over.zrec");
  ASSERT_EQ(run_zorka({"--headless", "--seed", "1", "--keys", dir.file("whole"), "--record", over}).status,
            zorka::kExitSuccess);

  std::string disagreeing = text;
  const std::size_t rng = disagreeing.find(" rng=", disagreeing.find("\nkey ", disagreeing.size() / 2));
  disagreeing[rng + 5] = disagreeing[rng + 5] == '0' ? '1' : '0';
  // A format this zorka does not know yet: the one after its own.
  const std::string later = std::to_string(zorka::app::kRecordingVersion + 1);
  std::string newer = text;
  newer.replace(0, text.find('\n'), "zorka recording " + later);
  const struct {
    const char* name;
    std::string text;  // empty: the file as made above
    int status;
    std::string says;
  } cases[] = {
      {"over.zrec", "", zorka::kExitUsage, "this game is over"},
      {"disagrees.zrec", disagreeing, zorka::kExitReplayMismatch, "in another state than recorded"},
      {"newer.zrec", newer, zorka::kExitUsage, "recording version '" + later + "' is not supported"},
      {"cut.zrec", text + "key 3", zorka::kExitUsage, "a recording cut off cannot be continued"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (!c.text.empty()) write_file(path, c.text);
    const std::string before = slurp(path);
    const auto run = run_zorka({"--headless", "--continue", path, "--keys", dir.file("keys")});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.rfind("zorka: " + path + ": ", 0), 0U) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(slurp(path), before);
  }

  // A file that another zorka is recording: it holds the lock.
  const int held = ::open(base.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const auto locked = run_zorka({"--headless", "--continue", base, "--keys", dir.file("keys")});
  EXPECT_EQ(locked.status, zorka::kExitUsage);
  EXPECT_EQ(locked.err, "zorka: " + base + ": the game is being recorded by another running zorka\n");
  EXPECT_EQ(slurp(base), text);
  ::close(held);
  EXPECT_EQ(run_zorka({"--headless", "--continue", base, "--keys", dir.file("keys")}).status, zorka::kExitKeysRanOut);
}

TEST(Continue, AFailedWriteTakesBackOnlyItsOwnLine) {
  // A file-size limit a little above the recording: the continuation's
  // lines fill it, the one that does not fit is taken back, and everything
  // before, the earlier game first, stays.
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  write_file(dir.file("first"), kKeys.substr(0, 200));
  write_file(dir.file("rest"), kKeys.substr(200));
  ASSERT_EQ(
      run_zorka({"--headless", "--seed", std::to_string(kSeed), "--keys", dir.file("first"), "--record", path}).status,
      zorka::kExitKeysRanOut);
  const std::string before = slurp(path);
  // A shell's ulimit -f counts blocks of 512 bytes.
  const std::size_t blocks = before.size() / 512 + 3;
  const auto run =
      run_shell("ulimit -f " + std::to_string(blocks) + " && @Z --headless --continue game.zrec --keys rest", dir);
  EXPECT_EQ(run.status, zorka::kExitUsage) << run.err;
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  const std::string after = slurp(path);
  EXPECT_EQ(after.rfind(before, 0), 0U);
  EXPECT_GT(after.size(), before.size());
  EXPECT_EQ(after.back(), '\n');
  const std::size_t kept = parsed(after).keys.size();
  EXPECT_GT(kept, parsed(before).keys.size());
  EXPECT_LT(kept, kept_whole(dir));
}

TEST(Continue, TheCommandLineKeepsItsUsesApart) {
  const struct {
    const char* args;
    std::string says;
  } cases[] = {
      {"--continue f --seed 3", "--seed cannot be used with --continue"},
      {"--continue f --record g", "--record cannot be used with --continue"},
      {"--continue f --replay g", "--replay cannot be used with --continue"},
      {"--headless --continue f", "--continue with --headless needs --keys FILE"},
      {"--continue -", "--continue wants the recording's file"},
      {"--frontend nowhere", "no frontend named 'nowhere'"},
      {"--window --frontend terminal", "choose one frontend"},
      {"--frontend window --window", "--window is given twice"},
  };
  for (const auto& c : cases) {
    const auto run = run_zorka_line(c.args);
    EXPECT_EQ(run.status, zorka::kExitUsage) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
}

}  // namespace
