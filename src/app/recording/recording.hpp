// A recording of a game: its seed and every key byte the game took, with
// checkpoints of the game along the way, in a small line-based text format.
//
//   zorka recording 2
//   seed 137
//   lang en
//   key 0d rng=00000089 sum=5c1e22a0 state=1f03aa27
//   key 36 rng=3e0c1f27 sum=0b7d9a13 state=5be2c410
//   end rng=7f00e2d1 sum=91ac0c3e state=08d1e5f2
//
// The first line names the format and its version. Then the seed (0..255),
// the language of the game's texts when it is not the original Japanese
// ("lang en"; without the line a recording is Japanese), one "key" line per
// key byte (two hex digits) with the checkpoint taken as the game took that
// key, and an "end" line with the checkpoint of the game after its end.
// Checkpoint fields are optional: "rng" is the generator state, "sum" a
// checksum of the game state and the screen, "state" one of the game state
// alone, which holds in every language. Lines starting with '#' and blank
// lines are ignored. A recording without an end line is a game that was
// interrupted: it is valid and holds what was played.
// A last line without its line end (the file was cut off, or padded with
// NUL bytes by a crash) is left out: the recording holds the lines before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/texts.hpp"

namespace zorka::app {

// The version recordings are written in, and the oldest one still read.
// Version 2 differs from 1 only in how "sum" and "state" are computed (see
// recording_checkpoint.hpp); the lines are the same.
inline constexpr int kRecordingVersion = 2;
inline constexpr int kOldestRecordingVersion = 1;

// The game at one moment, as far as a replay checks it.
struct Checkpoint {
  std::optional<std::uint32_t> rng;      // the generator state
  std::optional<std::uint32_t> sum;      // checksum of the game state and the screen
  std::optional<std::uint32_t> state{};  // checksum of the game state alone
  friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
};

// True when every field that `recorded` holds has the value that `actual` has.
// Without `with_screen`, "sum" is not compared: a game shown in another
// language than it was recorded in has other screens but the same state.
bool checkpoint_agrees(const Checkpoint& recorded, const Checkpoint& actual, bool with_screen = true);

// "rng=0000002a sum=1234abcd state=00c0ffee", the fields that are present.
std::string checkpoint_text(const Checkpoint& checkpoint);

struct RecordedKey {
  std::uint8_t key = 0;
  Checkpoint checkpoint;   // the game as it took this key
  std::uint64_t line = 0;  // line of the file, from 1
};

// What is wrong with a recording, and on which line (from 1).
struct RecordingError {
  std::uint64_t line = 0;
  std::string message;
};

struct Recording {
  int version = kRecordingVersion;  // from the first line; it says how the checksums are computed
  std::uint8_t seed = 0;
  Language language = Language::ja;  // the texts the game was played with
  std::vector<RecordedKey> keys;
  bool ended = false;  // the file has an end line: the game ran to its end
  Checkpoint end_checkpoint;
  std::uint64_t end_line = 0;
  std::uint64_t seed_line = 0;
  // The cut-off last line that was left out, if the file ends in one.
  std::optional<RecordingError> cut;
};

// The longest line a recording may have.
inline constexpr std::size_t kMaxLineBytes = 4096;

// Reads a recording. Accepts any bytes: anything that is not a well-formed
// recording gives an error with its line, never a crash.
std::variant<Recording, RecordingError> parse_recording(std::string_view text);

// The same, fed piece by piece (as a file is read), in memory for one line
// at a time besides the recording itself.
class RecordingReader {
 public:
  RecordingReader();
  ~RecordingReader();
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;

  void feed(std::string_view bytes);
  std::variant<Recording, RecordingError> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The lines a recording is written with, each ended by a newline.
std::string recording_header_lines(std::uint8_t seed, Language language = Language::ja,
                                   int version = kRecordingVersion);
std::string recording_key_line(std::uint8_t key, const Checkpoint& checkpoint);
std::string recording_end_line(const Checkpoint& checkpoint);
// The comment that ends the recording of a game stopped before its end.
inline constexpr std::string_view kRecordingInterruptedLine = "# the game was interrupted here, before its end\n";

// The whole text of a recording, as the writer would leave it.
std::string format_recording(const Recording& recording);

}  // namespace zorka::app
