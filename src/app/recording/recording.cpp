/*
 * Reads and writes the line-based text form of a recording. RecordingReader gathers bytes, fed in
 * pieces of any size, into lines and hands each whole line to LineParser, which fills one
 * Recording and stops at the first error. finish() then gives either the recording or that error
 * with its line number. The functions that build lines share their field format with the parser,
 * so a change to one side needs the other changed too.
 */
#include "app/recording/recording.hpp"

namespace zorka::app {
namespace {

// take_header() compares the two words one by one and uses this only in its message, so a new
// value must be changed there as well.
constexpr std::string_view kMagic = "zorka recording";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hex number of 1..max_digits digits, or nothing.
std::optional<std::uint32_t> parse_hex(std::string_view text, std::size_t max_digits) {
  // The length limit is what prevents overflow: eight digits fill the 32 bits exactly, so
  // max_digits must not exceed 8.
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    // For "1f" the value goes from 1 to 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The words are views into `line` and are valid only as long as its characters are. A blank line
// gives no words.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    // Blanks at the end of the line leave i equal to start. Skipping that case means no word is
    // empty, which take() relies on when it looks at words[0][0].
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Shows a word of the file in a message, cut short and with anything that
// is not printable ASCII replaced, so the message stays one clean line.
std::string quoted(std::string_view word) {
  constexpr std::size_t kMaxShown = 24;
  std::string out = "'";
  for (std::size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (word.size() > kMaxShown) out += "...";
  return out + "'";
}

// Parses the checkpoint fields after a key or end word; returns an error
// message, or an empty string when they are well formed.
std::string parse_checkpoint(const std::vector<std::string_view>& words, std::size_t first, Checkpoint& out) {
  // Fields may come in any order and any of them may be missing; a line with none is well formed.
  // On an error `out` may already hold the fields before it.
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) {
      return "unexpected " + quoted(word) + " (checkpoints are rng=HEX sum=HEX state=HEX)";
    }
    const std::string_view name = word.substr(0, equals);
    const std::optional<std::uint32_t> value = parse_hex(word.substr(equals + 1), 8);
    std::optional<std::uint32_t>* field = nullptr;
    if (name == "rng") field = &out.rng;
    if (name == "sum") field = &out.sum;
    if (name == "state") field = &out.state;
    if (field == nullptr) return "unknown checkpoint field " + quoted(name);
    // Finds repeats only because `out` starts without fields: take_key() passes a new entry, and
    // the end line is parsed at most once.
    if (field->has_value()) return "checkpoint field " + quoted(name) + " given twice";
    if (!value) return "bad value " + quoted(word) + " (1 to 8 hex digits)";
    *field = value;
  }
  return {};
}

// Reads the lines of a recording; line numbers count from 1.
class LineParser {
 public:
  // Takes one whole line, its line end removed. Returns false once the
  // recording is found malformed (error() then says why).
  bool take_line(std::string_view line) {
    // Counted before the checks, so that an error found below carries the number of this line.
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      // Bytes from 0x80 up pass, so comments can hold UTF-8. Tabs pass as blanks, while a second
      // '\r' or a NUL that the reader left in the line is refused.
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        error_ = "not text (control byte in the line)";
        return false;
      }
    }
    take(line);
    return error_.empty();
  }

  // The file has ended. `cut` when its last line has no line end (it was cut
  // off, perhaps padded with NUL bytes): that line is left out, and the
  // recording holds what came before it.
  std::variant<Recording, RecordingError> finish(bool cut, bool nul_padded, bool file_empty) {
    if (file_empty) return RecordingError{1, "empty file, not a zorka recording"};
    // Comes before the test for a cut: a malformed line is an error even when the file also ends
    // in the middle of a line.
    if (!error_.empty()) return RecordingError{line_number_, error_};
    if (cut) {
      ++line_number_;
      RecordingError where{line_number_, nul_padded ? "the line is cut off (the file ends in NUL bytes)"
                                                    : "the line is cut off (the file ends in the middle of it)"};
      if (recording_.seed_line == 0) return where;  // nothing to replay
      recording_.cut = std::move(where);
    } else if (recording_.seed_line == 0) {
      // Names the line where the seed was still expected: 2 for a file that holds only its header.
      return RecordingError{line_number_ + 1, "no seed line: the file ends too soon"};
    }
    // Moves the recording out, so finish() can be called only once.
    return std::move(recording_);
  }

  [[nodiscard]] std::uint64_t line_number() const { return line_number_; }
  void fail(std::string message) {
    // The reader gives up on such a line before it is whole, so take_line() has not counted it.
    ++line_number_;
    error_ = std::move(message);
  }

 private:
  void take(std::string_view line) {
    if (line_number_ == 1) {
      take_header(line);
      return;
    }
    const std::vector<std::string_view> words = split_words(line);
    // Comments and blank lines may stand anywhere after the header, even below the end line,
    // because this test comes before the one for `ended`.
    if (words.empty() || words[0][0] == '#') return;
    if (recording_.ended) {
      error_ = "text after the end line";
      return;
    }
    const std::string_view word = words[0];
    if (word == "seed") {
      take_seed(words);
    } else if (recording_.seed_line == 0) {
      error_ = "expected 'seed N' before " + quoted(word);
    } else if (word == "lang") {
      take_language(words);
    } else if (word == "key") {
      take_key(words);
    } else if (word == "end") {
      recording_.ended = true;
      recording_.end_line = line_number_;
      error_ = parse_checkpoint(words, 1, recording_.end_checkpoint);
    } else {
      error_ = "unexpected " + quoted(word) + " (lines are seed, lang, key, end or # comments)";
    }
  }

  void take_header(std::string_view line) {
    const std::vector<std::string_view> words = split_words(line);
    if (words.size() != 3 || words[0] != "zorka" || words[1] != "recording") {
      error_ = "not a zorka recording (the first line should be '" + std::string(kMagic) + " " +
               std::to_string(kRecordingVersion) + "')";
      return;
    }
    for (int version = kOldestRecordingVersion; version <= kRecordingVersion; ++version) {
      // Comparing text instead of parsing a number refuses spellings such as "+1" or one with a
      // leading zero.
      if (words[2] == std::to_string(version)) {
        recording_.version = version;
        return;
      }
    }
    error_ = "recording version " + quoted(words[2]) + " is not supported (this zorka reads versions " +
             std::to_string(kOldestRecordingVersion) + " to " + std::to_string(kRecordingVersion) + ")";
  }

  void take_seed(const std::vector<std::string_view>& words) {
    if (recording_.seed_line != 0) {
      error_ = "a second seed line";
      return;
    }
    if (words.size() != 2) {
      error_ = "expected 'seed N' with N from 0 to 255";
      return;
    }
    const std::string_view digits = words[1];
    int value = 0;
    // Three digits bound the value to 999 before the range test. "007" is read as 7; "25x" stops
    // adding at 25 and is refused.
    bool valid = !digits.empty() && digits.size() <= 3;
    for (const char c : digits) {
      if (c < '0' || c > '9') valid = false;
      if (valid) value = value * 10 + (c - '0');
    }
    if (!valid || value > 255) {
      error_ = "bad seed " + quoted(digits) + " (0 to 255)";
      return;
    }
    recording_.seed = static_cast<std::uint8_t>(value);
    recording_.seed_line = line_number_;
  }

  // The language comes with the header, before the first key.
  void take_language(const std::vector<std::string_view>& words) {
    if (language_line_ != 0) {
      error_ = "a second lang line";
      return;
    }
    if (!recording_.keys.empty()) {
      error_ = "the lang line comes before the first key";
      return;
    }
    const std::optional<Language> language = words.size() == 2 ? language_from_code(words[1]) : std::nullopt;
    if (!language) {
      error_ = "expected 'lang ja' or 'lang en'";
      return;
    }
    recording_.language = *language;
    language_line_ = line_number_;
  }

  void take_key(const std::vector<std::string_view>& words) {
    if (words.size() < 2) {
      error_ = "a key line without its key (two hex digits)";
      return;
    }
    // Both digits are required: parse_hex() alone would accept "5" for 05.
    const std::optional<std::uint32_t> key = words[1].size() == 2 ? parse_hex(words[1], 2) : std::nullopt;
    if (!key) {
      error_ = "bad key " + quoted(words[1]) + " (two hex digits, 00 to ff)";
      return;
    }
    RecordedKey entry;
    entry.key = static_cast<std::uint8_t>(*key);
    entry.line = line_number_;
    error_ = parse_checkpoint(words, 2, entry.checkpoint);
    // Added even when its checkpoint is malformed; error_ is set then, and finish() returns the
    // error instead of the recording.
    recording_.keys.push_back(entry);
  }

  std::uint64_t line_number_ = 0;
  std::uint64_t language_line_ = 0;
  std::string error_;
  Recording recording_;
};

}  // namespace

// Compares only the fields the recording holds, so a key line without a checkpoint agrees with any
// state. A field that is recorded but absent from `actual` counts as a disagreement.
bool checkpoint_agrees(const Checkpoint& recorded, const Checkpoint& actual, bool with_screen) {
  if (recorded.rng && recorded.rng != actual.rng) return false;
  if (with_screen && recorded.sum && recorded.sum != actual.sum) return false;
  if (recorded.state && recorded.state != actual.state) return false;
  return true;
}

namespace {
// Appends the fields to `out`, each after a space when `space` (or after one
// field already written).
void append_checkpoint(std::string& out, const Checkpoint& checkpoint, bool space) {
  const auto field = [&](std::string_view name, std::uint32_t value) {
    if (space) out += ' ';
    space = true;
    out += name;
    constexpr std::string_view kHex = "0123456789abcdef";
    // Goes from the highest four bits to the lowest and keeps leading zeros, so 0x1a2 is written
    // as 000001a2, the eight digits that parse_checkpoint() accepts at most.
    for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
  };
  if (checkpoint.rng) field("rng=", *checkpoint.rng);
  if (checkpoint.sum) field("sum=", *checkpoint.sum);
  if (checkpoint.state) field("state=", *checkpoint.state);
}
}  // namespace

std::string checkpoint_text(const Checkpoint& checkpoint) {
  std::string out;
  append_checkpoint(out, checkpoint, false);
  return out;
}

struct RecordingReader::State {
  LineParser parser;
  std::string line;         // the line read so far (without NUL padding)
  std::size_t nul_run = 0;  // NUL bytes that ended the line read so far
  bool failed = false;
  bool any = false;
};

RecordingReader::RecordingReader() : state_(std::make_unique<State>()) {}
RecordingReader::~RecordingReader() = default;

void RecordingReader::feed(std::string_view bytes) {
  State& s = *state_;
  // After a failure further bytes are ignored, which keeps the first error and its line number.
  if (s.failed) return;
  s.any = s.any || !bytes.empty();
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, newline);
    for (const char c : piece) {
      if (c == '\0') {
        ++s.nul_run;  // padding, if only NUL bytes follow up to the end
        continue;
      }
      if (s.nul_run > 0) {
        // One NUL stands for the whole run, which is enough for take_line() to refuse the line.
        // NULs that are still only counted take no room in the buffer, however long the padding
        // is.
        s.line.push_back('\0');  // a NUL inside the line: not text
        s.nul_run = 0;
      }
      // A line of exactly kMaxLineBytes still fits; the next character fails. This bounds the
      // memory used by input without line ends.
      if (s.line.size() >= kMaxLineBytes) {
        s.parser.fail("the line is too long (a recording's lines are short)");
        s.failed = true;
        return;
      }
      s.line.push_back(c);
    }
    // The unfinished line stays in the state, and the next feed() goes on with it.
    if (newline == std::string_view::npos) return;
    // A line end after the NULs shows that they were not padding at the end of the file.
    if (s.nul_run > 0) s.line.push_back('\0');
    s.nul_run = 0;
    if (!s.parser.take_line(s.line)) {
      s.failed = true;
      return;
    }
    // The parser keeps copies and numbers, no views into the line, so the buffer can be used
    // again.
    s.line.clear();
    bytes.remove_prefix(newline + 1);
  }
}

std::variant<Recording, RecordingError> RecordingReader::finish() {
  State& s = *state_;
  // A file that ends with a line end leaves both empty and is not cut; NUL bytes alone after the
  // last line end do count as a cut.
  const bool cut = !s.failed && (!s.line.empty() || s.nul_run > 0);
  return s.parser.finish(cut, s.nul_run > 0, !s.any);
}

std::variant<Recording, RecordingError> parse_recording(std::string_view text) {
  RecordingReader reader;
  reader.feed(text);
  return reader.finish();
}

std::string recording_header_lines(std::uint8_t seed, Language language, int version) {
  // The seed line has to come before the lang line, since the parser accepts no other word until
  // it has the seed.
  std::string out = std::string(kMagic) + " " + std::to_string(version) + "\n" +
                    "# key: the byte the game took (hex); rng: generator state; sum: game and screen checksum;" +
                    " state: game checksum\n" + "seed " + std::to_string(seed) + "\n";
  // A Japanese recording names no language, as recordings always did.
  if (language != Language::ja) out += "lang " + std::string(language_code(language)) + "\n";
  return out;
}

std::string recording_key_line(std::uint8_t key, const Checkpoint& checkpoint) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  out.reserve(56);  // the longest line: all three fields
  out += "key ";
  // Two digits even for small bytes, as take_key() requires: 0x0d gives "0d".
  out += kHex[key >> 4];
  out += kHex[key & 0xF];
  append_checkpoint(out, checkpoint, true);
  out += '\n';
  return out;
}

std::string recording_end_line(const Checkpoint& checkpoint) {
  std::string out = "end";
  append_checkpoint(out, checkpoint, true);
  out += '\n';
  return out;
}

std::string format_recording(const Recording& recording) {
  // Keeps the recording's own version, not the newest. Comments and the cut note are not written
  // back, so line numbers can differ when the text is read again.
  std::string out = recording_header_lines(recording.seed, recording.language, recording.version);
  for (const RecordedKey& key : recording.keys) out += recording_key_line(key.key, key.checkpoint);
  if (recording.ended) out += recording_end_line(recording.end_checkpoint);
  return out;
}

}  // namespace zorka::app
