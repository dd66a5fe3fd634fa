// Nothing lost, nothing destroyed: every way a run could overwrite its own
// input or a stranger's file, lose a recording, or report a failure as a
// success, tried on the real binary, each with its way to go wrong.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/recording/recording.hpp"
#include "app/replay_fixture.hpp"
#include "machine/exit_status.hpp"

namespace {

using namespace zorka::testing;

const std::string& kKeys = zorka::testing::kWalkKeys;

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The names in `dir` (the test's own stdout and stderr files aside).
std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int lines_of(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class FileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("ZORKA_BINARY") == nullptr) GTEST_SKIP() << "ZORKA_BINARY is not set";
    record_game(42, kKeys, dir_.file("game.zrk"));
    recording_ = slurp(dir_.file("game.zrk"));
    write_file(dir_.file("keys"), kKeys);
    write_file(dir_.file("precious"), "precious\n");
  }
  TempDir dir_;
  std::string recording_;
};

// What a play without a terminal is told: stdin is no terminal, or this
// build has no terminal frontend at all.
#ifdef ZORKA_HAVE_TERMINAL
constexpr const char* kNoTerminal = "must be a terminal";
#else
constexpr const char* kNoTerminal = "built without the terminal frontend";
#endif

struct Case {
  const char* what;
  std::function<void(const TempDir&)> setup;  // may be empty
  std::string command;
  int status;
  std::string says;                          // in the one line on stderr; empty: stderr stays empty
  std::function<void(const TempDir&)> then;  // further checks, may be empty
};

TEST_F(FileSafety, EachWayToLoseOrDestroyDataIsRefused) {
  const std::string recording = recording_;
  const auto intact = [recording](const char* name) {
    return [recording, name](const TempDir& dir) {
      EXPECT_EQ(slurp(dir.file(name)), std::string(name) == "precious" ? "precious\n" : recording) << name;
    };
  };
  const auto absent = [](const char* name) {
    return [name](const TempDir& dir) { EXPECT_FALSE(exists(dir.file(name))) << name << " was left behind"; };
  };
  const auto no_temporaries = [](const TempDir& dir) {
    for (const std::string& name : names_in(dir)) EXPECT_EQ(name.find(".zorka-"), std::string::npos) << name;
  };
  const auto link_to = [](const char* target, const char* name, bool hard) {
    return [=](const TempDir& dir) {
      if (hard) {
        std::filesystem::create_hard_link(dir.file(target), dir.file(name));
      } else {
        std::filesystem::create_symlink(target, dir.file(name));
      }
    };
  };
  const std::string long_name(100000, 'a');
  const Case cases[] = {
      // `-` where standard output is the game's terminal; the file named - is not touched.
      {"--record - in play", [](const TempDir& d) { write_file(d.file("-"), "precious\n"); }, "@Z --record -", 2,
       "--record -: standard output is the terminal",
       [](const TempDir& d) { EXPECT_EQ(slurp(d.file("-")), "precious\n"); }},
      {"--record - with --seed", nullptr, "@Z --seed 1 --record -", 2, "standard output is the terminal", nullptr},
      {"two outputs on stdout", nullptr, "@Z --headless --keys keys --record - --stream -", 2,
       "cannot both write to standard output", nullptr},
      // A stream onto an input, or onto another output.
      {"--stream onto the replayed recording", nullptr, "@Z --headless --replay game.zrk --stream game.zrk", 2,
       "game.zrk: is the file given to --replay", intact("game.zrk")},
      {"--stream onto the key script", nullptr, "@Z --headless --keys keys --stream keys", 2,
       "keys: is the file given to --keys", [](const TempDir& d) { EXPECT_EQ(slurp(d.file("keys")), kKeys); }},
      {"--png onto the replayed recording", nullptr, "@Z --headless --replay game.zrk --png game.zrk", 2,
       "game.zrk: is the file given to --replay; --png would destroy it", intact("game.zrk")},
      {"--png and --stream on one file", link_to("precious", "hard", true),
       "@Z --headless --keys keys --png precious --stream hard", 2, "name the same file", intact("precious")},
      {"--record and --stream on one name", nullptr, "@Z --headless --keys keys --record x --stream ./x", 2,
       "--record and --stream name the same file", absent("x")},
      {"--stream through a symbolic link to the input", link_to("game.zrk", "link", false),
       "@Z --headless --replay game.zrk --stream link", 2, "is the file given to --replay", intact("game.zrk")},
      {"--stream through a hard link to the input", link_to("game.zrk", "hard", true),
       "@Z --headless --replay hard --stream game.zrk", 2, "is the file given to --replay", intact("game.zrk")},
      {"--stream through a symbolic link elsewhere", link_to("precious", "link", false),
       "@Z --headless --keys keys --stream link", 2, "symbolic link", intact("precious")},
      {"--screen appended to the recording", nullptr, "@Z --headless --replay game.zrk --screen >>game.zrk", 2,
       "is also standard output", intact("game.zrk")},
      {"--record onto an existing file", nullptr, "@Z --headless --keys keys --record precious", 2,
       "precious: the file exists", intact("precious")},
      // Empty values are not "not given".
      {"--record \"\"", nullptr, "@Z --record ''", 2, "--record needs a value, not an empty one", nullptr},
      {"--replay \"\"", nullptr, "@Z --replay ''", 2, "--replay needs a value", nullptr},
      {"--asciicast \"\"", nullptr, "@Z --replay game.zrk --asciicast ''", 2, "--asciicast needs a value", nullptr},
      {"--stream \"\"", nullptr, "@Z --headless --keys keys --stream ''", 2, "--stream needs a value", nullptr},
      {"--keys \"\"", nullptr, "@Z --headless --keys ''", 2, "--keys needs a value", nullptr},
      {"--speed \"\"", nullptr, "@Z --replay game.zrk --speed ''", 2, "--speed needs a value", nullptr},
      // A failed start leaves nothing of this run behind.
      {"--stream that cannot be made", nullptr, "@Z --headless --keys keys --record new.zrk --stream /nonexistent/s", 2,
       "/nonexistent/s: cannot create", absent("new.zrk")},
      {"--record with no terminal", nullptr, "@Z --record new.zrk", 2, kNoTerminal, absent("new.zrk")},
      // Inputs are read with a limit; memory and size troubles are errors.
      {"--keys /dev/zero", nullptr, "@Z --headless --keys /dev/zero", 2, "too large", nullptr},
      {"a 2 GiB recording", [](const TempDir& d) { std::filesystem::resize_file(d.file("precious"), 2ULL << 30); },
       "@Z --headless --replay precious", 2, "precious: too large", nullptr},
      // Standard output that does not take the output.
      {"--help into /dev/full", nullptr, "@Z --help >/dev/full", 2, "standard output: cannot write", nullptr},
      {"--version into a closed stdout", nullptr, "@Z --version >&-", 2, "standard output: cannot write", nullptr},
      {"--maze all into /dev/full", nullptr, "@Z --maze all >/dev/full", 2, "standard output", nullptr},
      {"--screen into /dev/full", nullptr, "@Z --headless --keys keys --screen >/dev/full", 2, "standard output",
       nullptr},
      {"--stream - into /dev/full", nullptr, "@Z --headless --keys keys --stream - >/dev/full", 2, "standard output",
       nullptr},
      // A closed standard descriptor is not taken by the first file the run
      // opens; what is meant for a closed standard output is an error, and
      // the exports of a run that failed are not left under their names.
      {"--stream - into a closed stdout", nullptr, "@Z --headless --keys keys --stream - >&-", 2,
       "standard output: cannot write", nullptr},
      {"--png and --screen into a closed stdout", nullptr, "@Z --headless --keys keys --png o.png --screen >&-", 2,
       "standard output: cannot write",
       [=](const TempDir& d) {
         absent("o.png")(d);
         no_temporaries(d);
       }},
      {"--stream and --screen into a closed stdout", nullptr, "@Z --headless --keys keys --stream o.bin --screen >&-",
       2, "standard output: cannot write",
       [=](const TempDir& d) {
         absent("o.bin")(d);
         no_temporaries(d);
       }},
      {"--stream and --screen into /dev/full", nullptr, "@Z --headless --keys keys --stream o.bin --screen >/dev/full",
       2, "standard output: cannot write", absent("o.bin")},
      {"--record and --screen with every standard descriptor closed", nullptr,
       "@Z --headless --seed 42 --keys keys --record r.zrk --screen <&- >&- 2>&-", 2, "",
       [recording](const TempDir& d) {
         EXPECT_EQ(slurp(d.file("r.zrk")), recording + std::string(zorka::app::kRecordingInterruptedLine));
       }},
      {"--record and --screen into a closed stdout", nullptr,
       "@Z --headless --seed 42 --keys keys --record r.zrk --screen >&-", 2, "standard output: cannot write",
       [recording](const TempDir& d) {
         EXPECT_EQ(slurp(d.file("r.zrk")), recording + std::string(zorka::app::kRecordingInterruptedLine));
       }},
      {"--stream onto a dangling symbolic link", link_to("nowhere", "dangling", false),
       "@Z --headless --keys keys --stream dangling", 2, "dangling: is a symbolic link",
       [](const TempDir& d) { EXPECT_EQ(std::filesystem::read_symlink(d.file("dangling")), "nowhere"); }},
      // Temporary files that a killed export left behind go the next time the
      // same output is written; names of other patterns and outputs stay.
      {"stale temporaries of the same output",
       [](const TempDir& d) {
         for (const char* name : {".out.bin.zorka-Ab12Cd", ".out.bin.zorka-xyz", ".other.zorka-Ab12Cd"}) {
           write_file(d.file(name), "left\n");
         }
       },
       "@Z --headless --keys keys --stream out.bin", 3, "",
       [](const TempDir& d) {
         const std::vector<std::string> expected{
             ".other.zorka-Ab12Cd", ".out.bin.zorka-xyz", "game.zrk", "keys", "out.bin", "precious"};
         EXPECT_EQ(names_in(d), expected);
       }},
      // A replay that disagrees leaves no complete-looking export or stream.
      {"--asciicast of a disagreeing replay",
       [](const TempDir& d) {
         std::string text = slurp(d.file("game.zrk"));
         write_file(d.file("game.zrk"), text.replace(text.find("key 36"), 6, "key 32"));
       },
       "@Z --replay game.zrk --asciicast out.cast", 4, "game.zrk: line ",
       [=](const TempDir& d) {
         absent("out.cast")(d);
         no_temporaries(d);
       }},
      {"--stream of a disagreeing replay",
       [](const TempDir& d) {
         std::string text = slurp(d.file("game.zrk"));
         write_file(d.file("game.zrk"), text.replace(text.find("key 36"), 6, "key 32"));
         write_file(d.file("out.bin"), "precious\n");
       },
       "@Z --headless --replay game.zrk --stream out.bin", 4, "game.zrk: line ",
       [=](const TempDir& d) {
         EXPECT_EQ(slurp(d.file("out.bin")), "precious\n");
         no_temporaries(d);
       }},
      // A run ended by a signal takes its unfinished stream along.
      {"SIGTERM during a stream",
       [](const TempDir& d) { write_file(d.file("big.keys"), "094 \r\r" + std::string(8000000, '1')); },
       "@Z --headless --seed 1 --keys big.keys --stream out.bin & sleep 0.5; kill -TERM $!; wait $! 2>/dev/null", 143,
       "",
       [=](const TempDir& d) {
         absent("out.bin")(d);
         no_temporaries(d);
       }},
      {"--png of a disagreeing replay",
       [](const TempDir& d) {
         std::string text = slurp(d.file("game.zrk"));
         write_file(d.file("game.zrk"), text.replace(text.find("key 36"), 6, "key 32"));
       },
       "@Z --headless --replay game.zrk --png out.png", 4, "game.zrk: line ",
       [=](const TempDir& d) {
         absent("out.png")(d);
         no_temporaries(d);
       }},
      // Options that would be ignored, or are given twice.
      {"--maze with --record", nullptr, "@Z --maze 3 --record x", 2, "--record cannot be used with --maze",
       absent("x")},
      {"--help with --seed", nullptr, "@Z --help --seed 3", 2, "--seed cannot be used with --help", nullptr},
      {"--speed with --headless", nullptr, "@Z --headless --replay game.zrk --speed 2", 2,
       "--speed cannot be used with --headless", nullptr},
      {"--asciicast with --headless", nullptr, "@Z --headless --replay game.zrk --asciicast out.cast", 2,
       "--asciicast goes with --replay FILE and --speed X only", absent("out.cast")},
      {"--seed twice", nullptr, "@Z --seed 1 --seed 2", 2, "--seed is given twice", nullptr},
      {"--screen twice", nullptr, "@Z --headless --keys keys --screen --screen", 2, "--screen is given twice", nullptr},
      // Arguments in messages: control characters escaped, long ones cut.
      {"an escape sequence in an argument", nullptr, "@Z \"$(printf -- '--x\\033]0;owned\\007')\"", 2,
       "unknown option '--x\\e]0;owned\\x07'", nullptr},
      {"a 100 KB argument", nullptr, "@Z --headless --keys " + long_name, 2, "aaa...", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    record_game(42, kKeys, dir.file("game.zrk"));
    write_file(dir.file("keys"), kKeys);
    write_file(dir.file("precious"), "precious\n");
    if (c.setup) c.setup(dir);
    const RunResult run = run_shell(c.command, dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.says.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.err.rfind("zorka: ", 0), 0U) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_EQ(lines_of(run.err), 1) << run.err;
      EXPECT_LT(run.err.size(), 400U);
      EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
      EXPECT_EQ(run.err.find('\a'), std::string::npos);
    }
    if (c.then) c.then(dir);
  }
}

// A recording cut off anywhere in its last line, or padded with NUL bytes
// as a crash can leave it, replays every whole line before the cut, then
// stops as an interrupted game does, naming the cut line in one line.
TEST_F(FileSafety, ACutOffLastLineReplaysEveryWholeKeyBeforeIt) {
  const std::string& text = recording_;
  ASSERT_EQ(text.back(), '\n');
  const std::size_t last = text.rfind('\n', text.size() - 2) + 1;  // where the last line begins
  const int last_line = lines_of(text);
  const auto keys_before = [&](std::size_t end) {
    const std::string kept = text.substr(0, end);
    int n = 0;
    for (std::size_t at = 0; (at = kept.find("\nkey ", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  const int whole_keys = keys_before(last);
  ASSERT_GT(whole_keys, 8);

  const std::string screen_of_whole = [&] {
    write_file(dir_.file("whole.zrk"), text.substr(0, last));
    return run_shell("@Z --headless --replay whole.zrk --screen", dir_).out;
  }();
  std::vector<std::string> variants;
  for (std::size_t end = last + 1; end < text.size(); ++end) variants.push_back(text.substr(0, end));
  variants.push_back(text.substr(0, last) + std::string(4096, '\0'));
  variants.push_back(text.substr(0, last + 7) + std::string(100000, '\0'));
  for (const std::string& cut : variants) {
    SCOPED_TRACE("cut after " + std::to_string(cut.size()) + " bytes");
    write_file(dir_.file("cut.zrk"), cut);
    const RunResult run = run_shell("@Z --headless --replay cut.zrk --screen", dir_);
    EXPECT_EQ(run.status, zorka::kExitKeysRanOut);
    EXPECT_EQ(run.out, screen_of_whole);
    EXPECT_EQ(run.err, "zorka: cut.zrk: line " + std::to_string(last_line) + ": the line is cut off (the file ends " +
                           (cut.back() == '\0' ? "in NUL bytes" : "in the middle of it") + "); replayed the " +
                           std::to_string(whole_keys) + " keys before it\n");
  }
  // Damage anywhere else is still a malformed file: a NUL byte inside the
  // line before, and a cut line that is not the last.
  write_file(dir_.file("cut.zrk"), text.substr(0, last - 3) + std::string(1, '\0') + text.substr(last - 2));
  RunResult damaged = run_shell("@Z --headless --replay cut.zrk", dir_);
  EXPECT_EQ(damaged.status, zorka::kExitUsage) << damaged.err;
  EXPECT_NE(damaged.err.find("line " + std::to_string(last_line - 1) + ": not text"), std::string::npos) << damaged.err;
  write_file(dir_.file("cut.zrk"), text.substr(0, last + 5) + "\r" + text.substr(last));
  damaged = run_shell("@Z --headless --replay cut.zrk", dir_);
  EXPECT_EQ(damaged.status, zorka::kExitUsage) << damaged.err;
  EXPECT_EQ(lines_of(damaged.err), 1);
}

// Under a file-size limit the write that would outgrow it fails instead of
// the signal ending the game: the failure is one line, exit 2, and the
// recording holds every whole line up to it.
// A finished game whose end line was cut off: its keys still play the game
// to its farewell (exit 0), and the damage is told in one line.
TEST_F(FileSafety, AFinishedGameWithItsEndLineCutReplaysToTheEndAndSaysSo) {
  const std::string path = dir_.file("finished.zrk");
  ASSERT_TRUE(record_game(5, zorka::testing::whole_game_keys(), path).ended);
  const std::string text = slurp(path);
  const std::size_t end_line = text.rfind("\nend ") + 1;
  write_file(path, text.substr(0, end_line + 9));
  const RunResult cut = run_shell("@Z --headless --replay finished.zrk", dir_);
  EXPECT_EQ(cut.status, 0);
  EXPECT_NE(cut.err.find("finished.zrk: line " + std::to_string(lines_of(text)) + ": the line is cut off"),
            std::string::npos)
      << cut.err;
  EXPECT_EQ(lines_of(cut.err), 1) << cut.err;
  // Without the end line at all the game still ends: nothing was damaged.
  write_file(path, text.substr(0, end_line));
  const RunResult missing = run_shell("@Z --headless --replay finished.zrk", dir_);
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.err, "");
}

TEST_F(FileSafety, AFileSizeLimitFailsTheWriteAndKeepsTheRecordingValid) {
  std::string keys = "904 \r\r";  // a frail character who passes in every fight
  for (int i = 0; i < 400; ++i) keys += "6 \r";
  write_file(dir_.file("long.keys"), keys);
  const RunResult run = run_shell("ulimit -f 4; @Z --headless --seed 1 --keys long.keys --record big.zrk", dir_);
  EXPECT_EQ(run.status, zorka::kExitUsage) << run.err;
  EXPECT_NE(run.err.find("big.zrk: cannot write: File too large; the recording holds the game up to key "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lines_of(run.err), 1);
  const std::string saved = slurp(dir_.file("big.zrk"));
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), '\n');
  const RunResult replay = run_shell("@Z --headless --replay big.zrk", dir_);
  EXPECT_EQ(replay.status, zorka::kExitKeysRanOut) << replay.err;
  EXPECT_EQ(replay.err, "");
}

// A headless game that records and is sent a stopping signal ends as the
// terminal game does: it exits (not killed) with 128 plus the signal's
// number, and its recording ends in whole lines with the interrupted line.
TEST_F(FileSafety, AStoppingSignalClosesAHeadlessRecording) {
  // Keys that the maze ignores: a game that goes on far longer than the test.
  write_file(dir_.file("long.keys"), "094 \r\r" + std::string(4000000, '5'));
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    const std::string record = dir_.file("stopped.zrk");
    std::filesystem::remove(record);
    const std::string binary = binary_path();
    const std::string keys = dir_.file("long.keys");
    std::vector<std::string> args{binary, "--headless", "--seed", "1", "--keys", keys, "--record", record};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The signals as a user's shell leaves them: taken by default, not ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);
    // Once the game is well under way (keys in the file), the signal.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (slurp(record).find("\nkey 35") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, sig);
    int wstatus = 0;
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + sig);
    const std::string saved = slurp(record);
    ASSERT_GT(saved.size(), zorka::app::kRecordingInterruptedLine.size());
    EXPECT_EQ(saved.substr(saved.size() - zorka::app::kRecordingInterruptedLine.size()),
              zorka::app::kRecordingInterruptedLine);
    const RunResult replay = run_shell("@Z --headless --replay stopped.zrk", dir_);
    EXPECT_EQ(replay.status, zorka::kExitKeysRanOut) << replay.err;
    EXPECT_EQ(replay.err, "");
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// A recording too big for the memory left is an error that says so, never a
// recording read only in part. (The address sanitizer cannot run under a
// memory limit.)
TEST_F(FileSafety, RunningOutOfMemoryWhileReadingIsAnError) {
  std::string text = "zorka recording 1\nseed 1\n";
  while (text.size() < (12U << 20)) text += "key 20\n";
  write_file(dir_.file("huge.zrk"), text);
  const RunResult run = run_shell("ulimit -v 100000; @Z --headless --replay huge.zrk", dir_);
  EXPECT_EQ(run.status, zorka::kExitUsage) << run.err;
  EXPECT_NE(run.err.find("memory"), std::string::npos) << run.err;
  EXPECT_EQ(lines_of(run.err), 1);
}
#endif

}  // namespace
