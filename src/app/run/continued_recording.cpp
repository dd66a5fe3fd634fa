// Opening a recording to continue its game: locked first, then read and judged.
#include "app/run/continued_recording.hpp"

#include "app/files/file_io.hpp"
#include "app/files/shown_text.hpp"
#include "app/recording/recording_file.hpp"

namespace zorka::app {

// The lock is taken before the file is read, so nothing can be appended
// between reading it and going on.
ContinuedRecording::ContinuedRecording(const std::string& path)
    : writer(path, RecordingWriter::Append{}), recording(load_recording(path)) {
  if (const auto why = why_not_continued(recording)) throw FileError(shown(path) + ": " + *why);
  writer.holds_keys(recording.keys.size());
}

std::string continue_command(const std::string& path) {
  const bool plain = !path.empty() && path.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_-./+,:@%") == std::string::npos;
  std::string quoted;
  if (plain && path.front() != '-') {
    quoted = path;
  } else {
    // In single quotes everything is itself, except a single quote.
    quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    if (path.front() == '-') quoted = "./" + quoted;
  }
  return "zorka --continue " + shown(quoted);
}

}  // namespace zorka::app
