/*
 * Feeds a file to the parser piece by piece and throws its error as a FileError; the other
 * functions turn a loaded recording into messages and a replay's key bytes.
 */
#include "app/recording/recording_file.hpp"

#include "app/files/file_io.hpp"
#include "app/files/shown_text.hpp"

namespace zorka::app {

Recording load_recording(const std::string& path) {
  RecordingReader reader;
  read_pieces(path, [&reader](std::string_view piece) { reader.feed(piece); });
  // A line may span two pieces, so the result is asked for only after the last one.
  auto parsed = reader.finish();
  if (auto* error = std::get_if<RecordingError>(&parsed)) throw FileError(recording_message(path, *error));
  return std::get<Recording>(std::move(parsed));
}

std::string recording_message(const std::string& path, const RecordingError& error) {
  return shown(path) + ": line " + std::to_string(error.line) + ": " + error.message;
}

std::string cut_message(const std::string& path, const Recording& recording, std::size_t keys_replayed) {
  if (!recording.cut) return {};
  return recording_message(path, *recording.cut) + "; replayed the " + std::to_string(keys_replayed) +
         (keys_replayed == 1 ? " key" : " keys") + " before it";
}

std::string recorded_keys(const Recording& recording) {
  // A key byte of 0 is kept as a character, so use the string's size, not a terminator.
  std::string keys;
  keys.reserve(recording.keys.size());
  for (const RecordedKey& key : recording.keys) keys.push_back(static_cast<char>(key.key));
  return keys;
}

}  // namespace zorka::app
