// Writes a recording as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. Every line reaches the file whole and at once, so a game that is cut
// short still leaves a valid recording of what was played; a write that
// fails (a full disk, the file-size limit) leaves the file valid up to its
// last whole line, and nothing more is written. While the writer is open
// the file is locked, so no other zorka can go on with the same game.
#pragma once

#include <cstdint>
#include <string>

#include "app/files/output_file.hpp"
#include "app/recorder/recording_sink.hpp"
#include "app/recording/recording.hpp"

namespace zorka::app {

class RecordingWriter : public RecordingSink {
 public:
  // Creates the file; refuses one that exists (throws FileError).
  explicit RecordingWriter(std::string path) : file_(std::move(path), OutputKind::new_name, OutputMode::journal) {}
  // Opens an existing recording to go on with it: nothing is written until
  // the game goes on (continued()), and then only appended.
  struct Append {};
  RecordingWriter(std::string path, Append /*tag*/)
      : file_(std::move(path), OutputKind::replaceable, OutputMode::append) {}

  void begin(std::uint8_t seed, Language language) override { file_.write(recording_header_lines(seed, language)); }
  // The file holds `keys` keys already; the failure message counts from there.
  void holds_keys(std::uint64_t keys) { keys_ = keys; }
  void continued(std::string_view note) override { file_.write(note); }
  void key(std::uint8_t key, const Checkpoint& checkpoint) override {
    file_.write(recording_key_line(key, checkpoint));
    if (file_.failure().empty()) ++keys_;
  }
  void end(const Checkpoint& checkpoint) override { file_.write(recording_end_line(checkpoint)); }
  void interrupted() override { file_.write(kRecordingInterruptedLine); }
  // Puts the recording on the disk.
  void sync() override { file_.sync(); }

  [[nodiscard]] const std::string& path() const { return file_.path(); }
  [[nodiscard]] std::uint64_t keys() const { return keys_; }
  // Empty while every write succeeded; else what went wrong first, and how
  // much of the game the file holds.
  [[nodiscard]] std::string failure() const {
    if (file_.failure().empty()) return {};
    return file_.failure() + "; the recording holds the game up to key " + std::to_string(keys_);
  }

 private:
  OutputFile file_;
  std::uint64_t keys_ = 0;
};

}  // namespace zorka::app
