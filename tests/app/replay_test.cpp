/*
 * Runs the zorka binary on recordings made in this process and compares its exit status, error
 * text and screen with the game that was recorded. Most tests record a game with record_game into
 * a temporary directory, change one thing in a copy of the text, and expect the replay to stop
 * with the right line named. Line numbers are worked out from the layout of the file: the header
 * lines come first, then one line for each key the game took. Other tests cover malformed files,
 * options that exclude each other, and the refusal to overwrite a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/recording/recording.hpp"
#include "app/replay_fixture.hpp"
#include "machine/exit_status.hpp"

namespace {

using namespace zorka::testing;

// The walk answers the opening prompts with six keys, then moves; it runs out before the game
// ends, so its recordings have no end line.
const std::string& kKeys = zorka::testing::kWalkKeys;
constexpr std::uint64_t kFirstMoveLine = 10;  // the version, a comment, the seed, then 6 keys

// Replaces the key byte on one line of a recording.
std::string edit_key(const std::string& text, int line, const std::string& key) {
  // Steps over line - 1 line ends to reach the start of the line. The line has to exist: past the
  // last one, find gives npos, and npos + 1 wraps round to 0, the start of the text.
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  EXPECT_EQ(text.compare(start, 4, "key "), 0) << "line " << line << " is no key line";
  std::string edited = text;
  // Skips the four characters of "key " and replaces the two hex digits, so the new key must have
  // two digits as well. The checkpoint behind it stays as recorded: "key 36 rng=..." becomes "key
  // 32 rng=...".
  edited.replace(start + 4, 2, key);
  return edited;
}

TEST(Replay, RecordedGameReplaysHeadlessToTheSameScreen) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  const auto game = record_game(42, kKeys, path);
  ASSERT_EQ(game.status, zorka::kExitKeysRanOut);  // the script ran out mid-game: an interrupted game

  // The file is parsed here too, so that a fault in what was recorded shows up apart from a fault
  // in the replay.
  const auto parsed = zorka::app::parse_recording(slurp(path));
  ASSERT_TRUE(std::holds_alternative<zorka::app::Recording>(parsed));
  const auto& recording = std::get<zorka::app::Recording>(parsed);
  EXPECT_EQ(recording.seed, 42);
  EXPECT_FALSE(recording.ended);
  // ASSERT guards the indexes up to 6 used below.
  ASSERT_GT(recording.keys.size(), 10U);
  EXPECT_EQ(recording.keys[0].key, '4');
  EXPECT_EQ(recording.keys[3].key, 0x20);  // the space prompt's key
  EXPECT_EQ(recording.keys[4].key, 0x0d);  // the return prompt's key
  EXPECT_EQ(recording.keys[6].key, '6');
  EXPECT_EQ(recording.keys[6].line, kFirstMoveLine);

  const auto run = run_zorka_line("--headless --replay " + path + " --screen");
  // An interrupted recording that replays without a difference ends with the same status as the
  // script that ran out, not with success.
  EXPECT_EQ(run.status, zorka::kExitKeysRanOut) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, game.screen);
  EXPECT_NE(run.out.find("PLAYER's STATUS"), std::string::npos) << run.out;
}

TEST(Replay, AnEditedKeyStopsTheReplayWhereTheGameDiffers) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  record_game(42, kKeys, path);
  const std::string edited = dir.file("edited.zrec");
  // Only the key byte changes, from 36h to 32h; the checkpoints after it still describe the game
  // that went east.
  write_file(edited, edit_key(slurp(path), kFirstMoveLine, "32"));  // south instead of east

  const auto run = run_zorka_line("--headless --replay " + edited + " --screen");
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  // The key on the edited line is taken as recorded; the game then goes
  // elsewhere, and the next key finds it in another state.
  EXPECT_EQ(run.err.rfind("zorka: " + edited + ": line " + std::to_string(kFirstMoveLine + 1) + ": ", 0), 0U)
      << run.err;
  EXPECT_NE(run.err.find("the 8th key of the recording (byte 36h, '6')"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  // The screen is still printed after a mismatch, so the status alone tells a failed replay from a
  // good one.
  EXPECT_FALSE(run.out.empty());  // the screen where the replay stopped
}

TEST(Replay, TheEndOfARecordingMustBeTheEndOfTheGame) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  record_game(7, kKeys, path);
  const std::string text = slurp(path);
  // Each line ends in a line feed, so the count is the number of the last line, and a line added
  // to the text gets the next number.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  // An end line where the game still wants keys.
  const std::string ended = dir.file("ended.zrec");
  // The end line carries no checkpoint, so no checksum can disagree: what stops the replay is that
  // the game is not over.
  write_file(ended, text + "end\n");
  auto run = run_zorka_line("--headless --replay " + ended);
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  EXPECT_EQ(run.err, "zorka: " + ended + ": line " + std::to_string(lines + 1) +
                         ": the game wants more keys than the recording holds\n");

  // A key the game's prompt passes over (SPACE is wanted, 'x' is given).
  const std::string skipped = dir.file("skipped.zrec");
  write_file(skipped, edit_key(text, 7, "78"));
  run = run_zorka_line("--headless --replay " + skipped);
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  EXPECT_EQ(
      run.err.rfind("zorka: " + skipped + ": line 7: the 4th key of the recording (byte 78h, 'x') was not taken", 0),
      0U)
      << run.err;
}

TEST(Replay, AFinishedGameReplaysToItsEnd) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  std::string keys = "904 \r\r";  // a frail character who passes in every fight
  // Each round is a move followed by the answers to a SPACE and a RETURN prompt. The 400 rounds
  // must be enough to finish the game, which the assertion on game.ended checks.
  for (int i = 0; i < 400; ++i) keys += "6 \r";
  const auto game = record_game(1, keys, path);
  ASSERT_TRUE(game.ended);
  ASSERT_EQ(game.status, zorka::kExitSuccess);
  const std::string text = slurp(path);
  // Searching from the back finds the end line itself, and its offset is where the tests below cut
  // the text.
  const std::size_t end = text.rfind("end rng=");
  ASSERT_NE(end, std::string::npos);
  ASSERT_EQ(text.find('\n', end), text.size() - 1);  // the end line is the last
  // As the end line is the last, the number of line feeds is also its line number.
  const int end_line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  auto run = run_zorka_line("--headless --replay " + path + " --screen");
  EXPECT_EQ(run.status, zorka::kExitSuccess) << run.err;
  EXPECT_EQ(run.out, game.screen);

  // A key left over after the game's end.
  const std::string extra = dir.file("extra.zrec");
  // The added key is put in front of the end line and takes over its number, so the error is
  // expected on end_line although the end itself has moved down by one.
  write_file(extra, text.substr(0, end) + "key 36\n" + text.substr(end));
  run = run_zorka_line("--headless --replay " + extra);
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  EXPECT_NE(run.err.find(": line " + std::to_string(end_line) + ": the game ended before the "), std::string::npos)
      << run.err;

  // The end checkpoint of another game.
  const std::string other = dir.file("other.zrec");
  // The keys are untouched and the generator state is left out, so the replay reaches the end of
  // the game and only the sum can disagree there.
  write_file(other, text.substr(0, end) + "end sum=12345678\n");
  run = run_zorka_line("--headless --replay " + other);
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  EXPECT_NE(run.err.find(": line " + std::to_string(end_line) + ": the game ended in another state"), std::string::npos)
      << run.err;
}

// Sets one checkpoint field ("sum=" or "state=") of a key line to zero.
std::string zero_field(const std::string& text, int line, const std::string& field) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  // The search does not stop at the end of the line, so the check below makes sure that the field
  // found is not one from a later line.
  const std::size_t at = text.find(field, start);
  EXPECT_LT(at, text.find('\n', start)) << "line " << line << " has no " << field;
  std::string edited = text;
  // Recorded checksums have eight digits, so the replacement keeps the length and the rest of the
  // line in place.
  edited.replace(at + field.size(), 8, "00000000");
  return edited;
}

TEST(Replay, AGameRecordedInEnglishReplaysInEnglishAndInJapanese) {
  TempDir dir;
  const std::string path = dir.file("english.zrec");
  std::string keys = "904 \r\r";  // a frail character who passes in every fight
  for (int i = 0; i < 400; ++i) keys += "6 \r";
  const auto game = record_game(1, keys, path, zorka::Language::en);
  ASSERT_TRUE(game.ended);
  const std::string text = slurp(path);
  // A game recorded in English names the edition of the texts after the language, which lets a
  // replay tell whether its own screens can match the recorded ones.
  EXPECT_NE(text.find("\nseed 1\nlang en " + std::to_string(zorka::text_edition(zorka::Language::en)) + "\nkey "),
            std::string::npos)
      << text.substr(0, 200);
  const auto parsed = zorka::app::parse_recording(text);
  ASSERT_TRUE(std::holds_alternative<zorka::app::Recording>(parsed));
  EXPECT_EQ(std::get<zorka::app::Recording>(parsed).language, zorka::Language::en);

  // In its own language, screens and all.
  auto run = run_zorka_line("--headless --replay " + path + " --screen");
  // Success also means that the screen checksums agreed, since the replay runs in the recorded
  // language with the same texts.
  EXPECT_EQ(run.status, zorka::kExitSuccess) << run.err;
  EXPECT_EQ(run.out, game.screen);
  EXPECT_EQ(run.out.rfind("Bye-bye-kiiin!\npresented by.", 0), 0U) << run.out;

  // In Japanese: other screens, the same game to the same end.
  run = run_zorka_line("--headless --replay " + path + " --lang ja --screen");
  EXPECT_EQ(run.status, zorka::kExitSuccess) << run.err;
  EXPECT_EQ(run.out.rfind("ばいばいき〜ん！\npresented by.", 0), 0U) << run.out;

  // A screen checksum that disagrees stops the replay in the recorded
  // language only; a game checksum that disagrees stops it in both.
  const int line = 40;
  const std::string bad_sum = dir.file("bad_sum.zrec");
  write_file(bad_sum, zero_field(text, line, "sum="));
  // With no --lang the recording's own language is used, so this run and the next, which asks for
  // English, must end alike.
  EXPECT_EQ(run_zorka_line("--headless --replay " + bad_sum).status, zorka::kExitReplayMismatch);
  EXPECT_EQ(run_zorka_line("--headless --replay " + bad_sum + " --lang en").status, zorka::kExitReplayMismatch);
  // In Japanese the sum is not compared, and the game goes on to its end although the recorded
  // value is wrong.
  EXPECT_EQ(run_zorka_line("--headless --replay " + bad_sum + " --lang ja").status, zorka::kExitSuccess);
  const std::string bad_state = dir.file("bad_state.zrec");
  write_file(bad_state, zero_field(text, line, "state="));
  // The state covers the game without its screen, so it has to agree in another language too.
  run = run_zorka_line("--headless --replay " + bad_state + " --lang ja");
  EXPECT_EQ(run.status, zorka::kExitReplayMismatch);
  EXPECT_EQ(run.err.rfind("zorka: " + bad_state + ": line " + std::to_string(line) + ": ", 0), 0U) << run.err;
}

// A game recorded with the first edition of the English texts, whose lang
// line names no edition: its screens read differently now.
const std::string kFirstEditionEnglish =
    "zorka recording 1\n"
    "# key: the byte the game took (hex); rng: generator state; sum: game and screen checksum; state: game checksum\n"
    "seed 51\n"
    "lang en\n"
    "key 33 rng=355dc94f sum=c2dbcf6a state=c4178e04\n"
    "key 34 rng=355dc94f sum=45138b37 state=bd8124eb\n"
    "key 36 rng=355dc94f sum=4b4fdd35 state=e4e8d67f\n"
    "key 20 rng=355dc94f sum=207ba81b state=4ebebab1\n"
    "key 0d rng=355dc94f sum=05cd7a1b state=0934fc9e\n"
    "key 0d rng=355dc94f sum=0dabc548 state=0934fc9e\n"
    "key 38 rng=355dc94f sum=ed711bd6 state=0934fc9e\n"
    "key 32 rng=355dc94f sum=ed711bd6 state=0934fc9e\n"
    "key 36 rng=a5733ed6 sum=4edf7127 state=901498d1\n"
    "key 36 rng=68ffba41 sum=fb388666 state=3bbe318e\n";

TEST(Replay, ARecordingOfOlderTextsIsCheckedByTheGameStateAlone) {
  TempDir dir;
  const std::string path = dir.file("first_edition.zrec");
  write_file(path, kFirstEditionEnglish);
  // English is the recorded language, yet its texts have changed since, so its sums are passed
  // over just as they are for Japanese. The states must still agree, or the status would be a
  // mismatch.
  for (const char* lang : {"en", "ja"}) {
    const auto run = run_zorka_line("--headless --replay " + path + " --lang " + lang);
    EXPECT_EQ(run.status, zorka::kExitKeysRanOut) << lang << ": " << run.err;  // a game cut short
    EXPECT_EQ(run.err, "") << lang;
  }
  // Claimed for today's texts, its screen checksums are checked, and fail.
  std::string claimed = kFirstEditionEnglish;
  // The 8 characters replaced are "lang en" and its line feed. The same checksums now count as
  // those of today's texts, which shows that the edition decides whether they are checked.
  claimed.replace(claimed.find("lang en\n"), 8,
                  "lang en " + std::to_string(zorka::text_edition(zorka::Language::en)) + "\n");
  write_file(path, claimed);
  EXPECT_EQ(run_zorka_line("--headless --replay " + path).status, zorka::kExitReplayMismatch);
  // An edition that is no number, or none at all, is a malformed line.
  for (const char* bad : {"lang en x\n", "lang en 0\n", "lang en 2 3\n"}) {
    std::string text = kFirstEditionEnglish;
    text.replace(text.find("lang en\n"), 8, bad);
    write_file(path, text);
    // A malformed edition is refused while the file is read, before any key is played, hence a
    // usage error and not a mismatch.
    EXPECT_EQ(run_zorka_line("--headless --replay " + path).status, zorka::kExitUsage) << bad;
  }
}

TEST(Replay, AJapaneseRecordingNamesNoLanguageAndShowsInEnglish) {
  TempDir dir;
  const std::string path = dir.file("japanese.zrec");
  record_game(42, kKeys, path);
  // The language is left out when it is Japanese, so such recordings look the same as those
  // without any lang line.
  EXPECT_EQ(slurp(path).find("lang"), std::string::npos);
  // The sums were taken from Japanese screens; the empty error text below shows that they do not
  // count against the English ones.
  const auto run = run_zorka_line("--headless --replay " + path + " --lang en --screen");
  EXPECT_EQ(run.status, zorka::kExitKeysRanOut) << run.err;  // the recording is of an interrupted game
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("  Miltran: \"Zorka\"  Chapter 2\n", 0), 0U) << run.out;
}

TEST(Replay, MalformedRecordingsAreUsageErrorsNamingFileAndLine) {
  TempDir dir;
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"zorka recording 9\nseed 1\n", ": line 1: recording version '9' is not supported"},
      {"zorka recording 1\nseed 300\n", ": line 2: bad seed"},
      {"zorka recording 1\nseed 1\nkey 20\n\nkey 20 junk\nkey 2", ": line 5: unexpected 'junk'"},
      {"zorka recording 1\nsee", ": line 2: the line is cut off"},
      {std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       ": line 1: "},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file("bad.zrec");
    write_file(path, c.text);
    const auto run = run_zorka_line("--headless --replay " + path + " --screen");
    EXPECT_EQ(run.status, zorka::kExitUsage) << c.text;
    EXPECT_EQ(run.err.rfind("zorka: " + path + c.says, 0), 0U) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Even with --screen nothing is printed, as no game was started.
    EXPECT_EQ(run.out, "");
  }
  // A file that cannot be opened has no line to name, so only its path is expected.
  const auto missing = run_zorka_line("--headless --replay " + dir.file("none.zrec"));
  EXPECT_EQ(missing.status, zorka::kExitUsage);
  EXPECT_EQ(missing.err.rfind("zorka: " + dir.file("none.zrec") + ": ", 0), 0U) << missing.err;
}

TEST(Replay, OptionsThatDoNotGoTogetherAreUsageErrors) {
  TempDir dir;
  const std::string path = dir.file("game.zrec");
  record_game(42, kKeys, path);
  // The cases are options that need a replay but have none, options that a replay rules out,
  // speeds outside the accepted range, and an option without its value.
  const std::string cases[] = {
      "--replay " + path + " --seed 3",
      "--headless --replay " + path + " --seed 3",
      "--replay " + path + " --speed 0",
      "--replay " + path + " --speed fast",
      "--replay " + path + " --speed 1001",
      "--seed 3 --speed 2",
      "--asciicast out.cast",
      "--replay " + path + " --asciicast",
      "--replay " + path + " --asciicast out.cast --screen",
      "--headless --replay " + path + " --record " + dir.file("again.zrec"),
  };
  for (const std::string& args : cases) {
    const auto run = run_zorka_line(args);
    EXPECT_EQ(run.status, zorka::kExitUsage) << args;
    EXPECT_EQ(run.err.rfind("zorka: ", 0), 0U) << args << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
  }
  // The options are refused before the recording is opened, so no empty file is left behind to
  // block the name.
  EXPECT_FALSE(std::filesystem::exists(dir.file("again.zrec")));
}

TEST(Replay, ARecordingNeverOverwritesAFile) {
  TempDir dir;
  const std::string path = dir.file("taken.zrec");
  write_file(path, "precious\n");
  using zorka::app::OutputKind;
  using zorka::app::OutputMode;
  // The extra parentheses keep the macro from taking the commas between the braces as separators
  // of its own arguments.
  EXPECT_THROW((zorka::app::OutputFile{path, OutputKind::new_name, OutputMode::journal}), zorka::app::FileError);
  EXPECT_THROW((zorka::app::OutputFile{path, OutputKind::new_name}), zorka::app::FileError);
  // EXPECT_THROW does not hand over the exception, so the file is opened once more to read the
  // message. Were nothing thrown here, this block would pass in silence; the checks above are the
  // ones that require the throw.
  try {
    zorka::app::OutputFile file(path, OutputKind::new_name, OutputMode::journal);
  } catch (const zorka::app::FileError& error) {
    EXPECT_NE(std::string(error.what()).find("exists"), std::string::npos) << error.what();
  }
  // Opening must not shorten or empty the file before it finds that the name is taken.
  EXPECT_EQ(slurp(path), "precious\n");

  const std::string keys = dir.file("keys");
  write_file(keys, kKeys);
  // The same rule seen from the command line: the run is refused as a usage error with one exact
  // message, and the file keeps its contents.
  const auto run = run_zorka_line("--headless --seed 1 --keys " + keys + " --record " + path);
  EXPECT_EQ(run.status, zorka::kExitUsage);
  EXPECT_EQ(run.err, "zorka: " + path + ": the file exists; not overwriting it (choose another name)\n");
  EXPECT_EQ(slurp(path), "precious\n");
}

}  // namespace
