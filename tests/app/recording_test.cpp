/*
 * Checks the text form of a recording without playing a game. Recordings built by hand go through
 * format_recording and back through parse_recording. Texts written by hand go to the parser alone,
 * which gives a variant holding either a Recording or a RecordingError with a line and a message.
 * The test of cut-off lines also feeds bytes to a RecordingReader in pieces and calls finish at
 * the end, since a last line cannot be known to be unfinished before then. The comparison rule for
 * checkpoints, checkpoint_agrees, is tried on values alone.
 */
#include "app/recording/recording.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorka::app::Checkpoint;
using zorka::app::parse_recording;
using zorka::app::Recording;
using zorka::app::RecordingError;

// Unwraps a parse that has to succeed. ADD_FAILURE marks the test as failed but does not leave it,
// so an empty Recording goes back to the caller, and callers check the number of keys with ASSERT
// before they index into them.
Recording parse_ok(const std::string& text) {
  auto result = parse_recording(text);
  if (const auto* error = std::get_if<RecordingError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Recording>(result);
}

TEST(Recording, WrittenLinesReadBack) {
  Recording recording;
  recording.seed = 137;
  // The four keys cover a full checkpoint, a sum of zero, no checkpoint at all and a generator
  // state alone. The last 0 is the line number, which reading fills in.
  recording.keys = {{0x0d, Checkpoint{0x89, 0x5c1e22a0}, 0},
                    {0x36, Checkpoint{0xffffffff, 0}, 0},
                    {0x00, Checkpoint{}, 0},
                    {0xff, Checkpoint{7, std::nullopt}, 0}};
  recording.ended = true;
  recording.end_checkpoint = Checkpoint{1, 2};
  const std::string text = zorka::app::format_recording(recording);
  EXPECT_EQ(text.substr(0, text.find('\n')), "zorka recording 2");
  // A sum of zero is a value and is written out with eight digits; leaving it out would make it
  // read back as a missing field.
  EXPECT_NE(text.find("\nkey 36 rng=ffffffff sum=00000000\n"), std::string::npos) << text;

  const Recording back = parse_ok(text);
  EXPECT_EQ(back.seed, 137);
  ASSERT_EQ(back.keys.size(), 4U);
  // The lines are not compared, as they are 0 in the recording built above and real line numbers
  // in the one read back.
  for (std::size_t i = 0; i < back.keys.size(); ++i) {
    EXPECT_EQ(back.keys[i].key, recording.keys[i].key);
    EXPECT_EQ(back.keys[i].checkpoint, recording.keys[i].checkpoint);
  }
  EXPECT_EQ(back.keys[0].line, 4);  // after the version, the comment and the seed
  EXPECT_TRUE(back.ended);
  EXPECT_EQ(back.end_checkpoint, recording.end_checkpoint);
  // Three lines of header and four keys make seven, so the end line is the eighth.
  EXPECT_EQ(back.end_line, 8);
  EXPECT_EQ(back.version, 2);

  // A recording keeps the version it was read with, and is written in it.
  for (const int version : {1, 2}) {
    // Changing the version of a recording already read is enough to change the header it is
    // written with, and the text must then parse as that version.
    Recording old = back;
    old.version = version;
    const std::string old_text = zorka::app::format_recording(old);
    EXPECT_EQ(old_text.substr(0, old_text.find('\n')), "zorka recording " + std::to_string(version));
    EXPECT_EQ(parse_ok(old_text).version, version);
  }
}

TEST(Recording, AcceptsWhatAPersonMightWrite) {
  // No end line (an interrupted game), comments, blank lines, CR LF, tabs,
  // upper-case hex, fields in either order or left out.
  const Recording r = parse_ok(
      "zorka recording 1\r\n"
      "# recorded on a train\n"
      "\n"
      "seed 0\n"
      "key 0D\n"
      "  key\t36   sum=AB rng=1\r\n"
      "   # the end is missing\n");
  EXPECT_EQ(r.seed, 0);
  ASSERT_EQ(r.keys.size(), 2U);
  EXPECT_EQ(r.keys[0].key, 0x0d);
  // Fields left out stay empty rather than zero, so this key has nothing for a replay to compare.
  EXPECT_EQ(r.keys[0].checkpoint, Checkpoint{});
  // Values may have fewer than eight digits, and the fields are told apart by name: "sum=AB rng=1"
  // gives rng 1 and sum abh.
  EXPECT_EQ(r.keys[1].checkpoint, (Checkpoint{1, 0xab}));
  // Comments and blank lines count as lines: the version, the comment, the blank line, the seed
  // and the first key come before this one.
  EXPECT_EQ(r.keys[1].line, 6);
  EXPECT_FALSE(r.ended);

  // 255 is the largest seed accepted (256 is refused further down), and an end line may follow the
  // seed with no key between them.
  const Recording empty = parse_ok("zorka recording 1\nseed 255\nend\n");
  EXPECT_EQ(empty.seed, 255);
  EXPECT_TRUE(empty.keys.empty());
  EXPECT_TRUE(empty.ended);
}

TEST(Recording, LanguageLineAndGameChecksum) {
  Recording recording;
  recording.seed = 9;
  recording.language = zorka::Language::en;
  recording.keys = {{0x36, Checkpoint{1, 2, 3}, 0}};
  const std::string text = zorka::app::format_recording(recording);
  // No edition of the texts is set here, so the line ends after the language.
  EXPECT_NE(text.find("\nseed 9\nlang en\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nkey 36 rng=00000001 sum=00000002 state=00000003\n"), std::string::npos) << text;
  const Recording back = parse_ok(text);
  EXPECT_EQ(back.language, zorka::Language::en);
  EXPECT_EQ(back.keys.at(0).checkpoint, (Checkpoint{1, 2, 3}));

  // Without the line a recording is Japanese, and a Japanese one is written without it.
  EXPECT_EQ(parse_ok("zorka recording 1\nseed 1\n").language, zorka::Language::ja);
  EXPECT_EQ(parse_ok("zorka recording 1\nseed 1\nlang ja\n").language, zorka::Language::ja);
  recording.language = zorka::Language::ja;
  EXPECT_EQ(zorka::app::format_recording(recording).find("lang"), std::string::npos);

  // Another language's screens: the screen checksum is left out, the rest still counts.
  const Checkpoint recorded{1, 2, 3};
  // The last argument says whether the screen checksum counts. With false, the sums 2 and 9 may
  // differ, but a different state or generator state is still refused below.
  EXPECT_TRUE(zorka::app::checkpoint_agrees(recorded, Checkpoint{1, 9, 3}, false));
  EXPECT_FALSE(zorka::app::checkpoint_agrees(recorded, Checkpoint{1, 9, 3}, true));
  EXPECT_FALSE(zorka::app::checkpoint_agrees(recorded, Checkpoint{1, 2, 9}, false));
  EXPECT_FALSE(zorka::app::checkpoint_agrees(recorded, Checkpoint{9, 2, 3}, false));
}

TEST(Recording, MalformedLanguageLinesNameTheLine) {
  const struct {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"zorka recording 1\nseed 1\nlang fr\n", 3, "expected 'lang ja' or 'lang en'"},
      {"zorka recording 1\nseed 1\nlang\n", 3, "expected 'lang ja' or 'lang en'"},
      {"zorka recording 1\nseed 1\nlang en ja\n", 3, "expected 'lang ja' or 'lang en'"},
      {"zorka recording 1\nseed 1\nlang en\nlang en\n", 4, "a second lang line"},
      {"zorka recording 1\nseed 1\nkey 36\nlang en\n", 4, "the lang line comes before the first key"},
      {"zorka recording 1\nlang en\nseed 1\n", 2, "expected 'seed N' before 'lang'"},
      {"zorka recording 1\nseed 1\nkey 36 state=xyz\n", 3, "bad value 'state=xyz'"},
  };
  for (const auto& c : cases) {
    const auto result = parse_recording(c.text);
    const auto* error = std::get_if<RecordingError>(&result);
    // ASSERT leaves the test at once here, because the next lines read through the pointer, which
    // is null when the text was accepted.
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << c.text << " -> " << error->message;
  }
}

TEST(Recording, MalformedFilesNameTheLine) {
  const std::string head = "zorka recording 1\nseed 3\n";
  // Texts with NUL bytes are given their length, since a plain literal would end at the first NUL:
  // the header line is 18 bytes, and two NULs make 20. A text that stops before a complete seed
  // line is an error even when it is merely cut off, as there is no game to replay yet. Bytes that
  // cannot be shown appear as question marks in the message, and the split literal keeps them from
  // forming a trigraph with the quote.
  const struct {
    std::string text;
    std::uint64_t line;
    std::string says;
  } cases[] = {
      {"", 1, "empty"},
      {"hello\n", 1, "not a zorka recording"},
      {"\xef\xbb\xbfzorka recording 1\nseed 1\n", 1, "not a zorka recording"},
      {"zorka recording 3\nseed 1\n", 1, "version '3' is not supported (this zorka reads versions 1 to 2)"},
      {"zorka recording 0\nseed 1\n", 1, "version '0' is not supported"},
      {"zorka recording 1\n", 2, "no seed"},
      {"zorka recording 1\nkey 20\n", 2, "expected 'seed N'"},
      {"zorka recording 1\nseed 256\n", 2, "bad seed"},
      {"zorka recording 1\nseed -1\n", 2, "bad seed"},
      {"zorka recording 1\nseed 1 2\n", 2, "seed N"},
      {"zorka recording 1\nseed 0x10\n", 2, "bad seed"},
      {head + "seed 4\n", 3, "second seed"},
      {head + "key\n", 3, "without its key"},
      {head + "key 123\n", 3, "bad key '123'"},
      {head + "key g0\n", 3, "bad key"},
      {head + "key 20 rng=123456789\n", 3, "bad value"},
      {head + "key 20 rng=\n", 3, "bad value"},
      {head + "key 20 rng=1 rng=2\n", 3, "twice"},
      {head + "key 20 time=5\n", 3, "unknown checkpoint field 'time'"},
      {head + "key 20 junk\n", 3, "unexpected 'junk'"},
      {head + "keys 20\n", 3, "unexpected 'keys'"},
      {head + "key 20\nend\nkey 20\n", 5, "after the end"},
      {"zorka recording 1\nseed 3", 2, "cut off"},
      {std::string("zorka recording 1\n\0\0", 20), 2, "NUL bytes"},
      {head + std::string("key 20\nke\0y 20\n", 15), 4, "not text"},
      {head + std::string("\x00\x01\xff\xfe\n", 5), 3, "not text"},
      {head + "\x80\x81\n", 3,
       "unexpected '?"
       "?'"},
  };
  for (const auto& c : cases) {
    const auto result = parse_recording(c.text);
    const auto* error = std::get_if<RecordingError>(&result);
    ASSERT_NE(error, nullptr) << "accepted: " << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << "'" << error->message << "' for " << c.text;
    // The message must stay on one line even when it quotes damaged input, as the program reports
    // such an error in a single line.
    EXPECT_EQ(error->message.find('\n'), std::string::npos);
  }
}

TEST(Recording, CheckpointsAgreeOnTheFieldsTheRecordingHolds) {
  // The recorded checkpoint is the first argument and the game's the second. Without a third
  // argument the screen checksum counts, which is why 8 against 9 is refused below.
  const Checkpoint actual{5, 9};
  EXPECT_TRUE(zorka::app::checkpoint_agrees(Checkpoint{}, actual));
  EXPECT_TRUE(zorka::app::checkpoint_agrees(Checkpoint{5, std::nullopt}, actual));
  EXPECT_TRUE(zorka::app::checkpoint_agrees(Checkpoint{std::nullopt, 9}, actual));
  EXPECT_FALSE(zorka::app::checkpoint_agrees(Checkpoint{5, 8}, actual));
  EXPECT_FALSE(zorka::app::checkpoint_agrees(Checkpoint{4, std::nullopt}, actual));
}

}  // namespace

namespace {

using zorka::app::RecordingReader;

// A last line without its line end is left out, and said to be cut, however
// the file is read; anything before it still has to be well formed.
TEST(Recording, ACutOffLastLineIsLeftOutAndNamed) {
  const std::string whole = "zorka recording 1\nseed 3\nkey 20 rng=1\nkey 0d\n";
  // Some tails would pass as whole lines if the missing line end were ignored: "sum=b6" is a valid
  // short value and "end" a valid end line. Taking them would give a wrong checksum or a game that
  // seems finished.
  const struct {
    std::string tail;
    std::string says;
  } cases[] = {
      {"key 3", "the file ends in the middle of it"},
      {"key 32 rng=00000089 sum=b6", "the file ends in the middle of it"},
      {"end", "the file ends in the middle of it"},
      {std::string(5000, '\0'), "the file ends in NUL bytes"},
      {"ke" + std::string(3, '\0'), "the file ends in NUL bytes"},
  };
  for (const auto& c : cases) {
    const std::string text = whole + c.tail;
    // The whole text at once, single bytes, and pieces of five bytes that split lines in the
    // middle: the result must not depend on where the pieces break.
    for (const std::size_t piece : {text.size(), std::size_t{1}, std::size_t{5}}) {
      RecordingReader reader;
      // substr shortens the last piece to what is left, so the text need not be a multiple of the
      // piece.
      for (std::size_t at = 0; at < text.size(); at += piece) reader.feed(std::string_view(text).substr(at, piece));
      auto result = reader.finish();
      const auto* recording = std::get_if<Recording>(&result);
      // The std::get in the message is evaluated only when the assertion fails, and then the
      // variant holds the error.
      ASSERT_NE(recording, nullptr) << std::get<RecordingError>(result).message;
      EXPECT_EQ(recording->keys.size(), 2U);
      EXPECT_FALSE(recording->ended);
      ASSERT_TRUE(recording->cut.has_value());
      EXPECT_EQ(recording->cut->line, 5U);
      EXPECT_NE(recording->cut->message.find(c.says), std::string::npos) << recording->cut->message;
    }
  }
  EXPECT_FALSE(parse_ok(whole).cut.has_value());
  // NUL bytes that more text follows are damage, not padding.
  const auto damaged = parse_recording(whole + std::string(3, '\0') + "key 20\n");
  ASSERT_NE(std::get_if<RecordingError>(&damaged), nullptr);
  EXPECT_EQ(std::get<RecordingError>(damaged).line, 5U);
  // So is a line far longer than any recording has.
  const auto long_line = parse_recording(whole + "# " + std::string(10000, 'x') + "\n");
  ASSERT_NE(std::get_if<RecordingError>(&long_line), nullptr);
  EXPECT_NE(std::get<RecordingError>(long_line).message.find("too long"), std::string::npos);
}

}  // namespace
