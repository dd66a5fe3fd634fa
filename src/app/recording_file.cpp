/*
 * Reads a whole file into memory, parses it in one go and throws a parse error as a FileError with
 * path and line.
 */
#include "app/recording_file.hpp"

#include "app/file_io.hpp"

namespace zorka::app {

Recording load_recording(const std::string& path) {
  const std::string text = read_file(path);
  auto parsed = parse_recording(text);
  if (auto* error = std::get_if<RecordingError>(&parsed)) {
    throw FileError(path + ": line " + std::to_string(error->line) + ": " + error->message);
  }
  return std::get<Recording>(std::move(parsed));
}

std::string recorded_keys(const Recording& recording) {
  std::string keys;
  keys.reserve(recording.keys.size());
  // Index i here matches recording.keys[i], zero bytes included.
  for (const RecordedKey& key : recording.keys) keys.push_back(static_cast<char>(key.key));
  return keys;
}

}  // namespace zorka::app
