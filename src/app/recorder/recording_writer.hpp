// Writes a recording as the game is played: the header when the game
// starts, one line per key as the game takes it, the end line when the game
// ends. Every line reaches the file whole and at once, so a game that is cut
// short still leaves a valid recording of what was played; a write that
// fails (a full disk, the file-size limit) leaves the file valid up to its
// last whole line, and nothing more is written. A recording whose header
// never reached the file is removed: it would hold nothing and block its
// name. The file never grows past what zorka reads back (kInputLimitBytes):
// the key that would take it past stops the recording there, with room left
// for its last line, so whatever is written replays. While the writer is
// open the file is locked, so no other zorka can go on with the same game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/recorder/recording_sink.hpp"
#include "app/recording/recording.hpp"

namespace zorka::app {

class RecordingWriter : public RecordingSink {
 public:
  // Creates the file; refuses one that exists (throws FileError). `limit`:
  // the most bytes the file may hold.
  explicit RecordingWriter(std::string path, std::size_t limit = kInputLimitBytes);
  // Opens an existing recording to go on with it: nothing is written until
  // the game goes on (continued()), and then only appended; the bytes it
  // holds already count towards `limit`.
  struct Append {};
  RecordingWriter(std::string path, Append /*tag*/, std::size_t limit = kInputLimitBytes);

  void begin(std::uint8_t seed, Language language) override;
  // The file holds `keys` keys already; the failure message counts from there.
  void holds_keys(std::uint64_t keys) { keys_ = keys; }
  void continued(std::string_view note) override;
  void key(std::uint8_t key, const Checkpoint& checkpoint) override;
  void end(const Checkpoint& checkpoint) override;
  // The game stopped before its end: says so in the file's last line.
  void interrupted() override;
  // Puts the recording on the disk.
  void sync() override { file_.sync(); }

  [[nodiscard]] const std::string& path() const { return file_.path(); }
  [[nodiscard]] std::uint64_t keys() const { return keys_; }
  // False when the file was removed because its header could not be written.
  [[nodiscard]] bool recorded() const { return recorded_; }
  // Empty while every write succeeded; else what went wrong first, and how
  // much of the game the file holds.
  [[nodiscard]] std::string failure() const;
  // What the line after the game says of the recording: " (recorded to
  // FILE)", with how it ends when the game was cut short (and the command
  // that goes on with it, when there is one), or that nothing was recorded.
  [[nodiscard]] std::string farewell_note(bool interrupted, std::string_view continue_command = {}) const;

 private:
  void put(const std::string& line);

  OutputFile file_;
  std::size_t limit_;
  std::size_t bytes_ = 0;
  std::uint64_t keys_ = 0;
  bool recorded_ = true;
  bool full_ = false;  // the limit stopped the recording
};

}  // namespace zorka::app
