#include "app/recorder/recording_writer.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/files/shown_text.hpp"

namespace zorka::app {
namespace {

// The longest last line: room for it is kept until the end.
std::size_t last_line_room() {
  const Checkpoint widest{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  return std::max(recording_end_line(widest).size(), kRecordingInterruptedLine.size());
}

}  // namespace

RecordingWriter::RecordingWriter(std::string path, std::size_t limit)
    : file_(std::move(path), OutputKind::new_name, OutputMode::journal), limit_(limit) {}

RecordingWriter::RecordingWriter(std::string path, Append /*tag*/, std::size_t limit)
    : file_(std::move(path), OutputKind::replaceable, OutputMode::append), limit_(limit) {
  // What the file holds already counts: a continued game stops where a
  // game played in one run would have stopped.
  std::error_code error;
  const auto size = std::filesystem::file_size(file_.path(), error);
  if (!error) bytes_ = static_cast<std::size_t>(size);
}

void RecordingWriter::continued(std::string_view note) {
  if (recorded_) put(std::string(note));
}

void RecordingWriter::put(const std::string& line) {
  file_.write(line);
  if (file_.failure().empty()) bytes_ += line.size();
}

void RecordingWriter::begin(std::uint8_t seed, Language language) {
  put(recording_header_lines(seed, language));
  if (!file_.failure().empty()) {
    // A file without its header is no recording: nothing is left under the name.
    file_.discard();
    recorded_ = false;
  }
}

void RecordingWriter::key(std::uint8_t key, const Checkpoint& checkpoint) {
  if (full_ || !recorded_) return;
  const std::string line = recording_key_line(key, checkpoint);
  if (bytes_ + line.size() + last_line_room() > limit_) {
    full_ = true;
    return;
  }
  put(line);
  if (file_.failure().empty()) ++keys_;
}

void RecordingWriter::end(const Checkpoint& checkpoint) {
  if (!recorded_) return;
  // A full recording holds the game only up to where it stopped: what
  // replays from it is a game cut short there.
  put(full_ ? std::string(kRecordingInterruptedLine) : recording_end_line(checkpoint));
}

void RecordingWriter::interrupted() {
  if (recorded_) put(std::string(kRecordingInterruptedLine));
}

std::string RecordingWriter::failure() const {
  if (!recorded_) return file_.failure() + "; nothing was recorded";
  if (!file_.failure().empty()) {
    return file_.failure() + "; the recording holds the game up to key " + std::to_string(keys_);
  }
  if (full_) {
    return shown(path()) + ": the recording is full (zorka reads recordings of at most " +
           std::to_string(limit_ >> 20) + " MiB); it holds the game up to key " + std::to_string(keys_);
  }
  return {};
}

std::string RecordingWriter::farewell_note(bool interrupted, std::string_view continue_command) const {
  if (!recorded_) return " (nothing was recorded)";
  if (full_) return " (recorded to " + shown(path()) + " up to key " + std::to_string(keys_) + ", where it was full)";
  if (!interrupted) return " (recorded to " + shown(path()) + ")";
  if (!continue_command.empty()) {
    return " (recorded to " + shown(path()) + "; the game was cut short: go on with it with " +
           std::string(continue_command) + ")";
  }
  return " (recorded to " + shown(path()) + "; the game was cut short, so the recording ends there)";
}

}  // namespace zorka::app
