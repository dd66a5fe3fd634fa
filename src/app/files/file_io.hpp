// Reading the files a run is given, in bounded memory, with one-line errors
// that name the file.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorka::app {

// A file that cannot be read or written; the message names it.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most zorka reads of a key script or a recording: 16,777,216 keys of a
// script, 349,521 recorded keys (a won game takes about a thousand).
// The recording writer stops at the same size, so every recording it writes
// reads back.
inline constexpr std::size_t kInputLimitBytes = std::size_t{16} << 20;

// Reads `path` piece by piece, handing each piece to `take`; throws FileError
// when it cannot be read, is a directory, or holds more than `limit` bytes.
void read_pieces(const std::string& path, const std::function<void(std::string_view)>& take,
                 std::size_t limit = kInputLimitBytes);

// The whole of `path` (at most `limit` bytes), as read_pieces reads it.
std::string read_file(const std::string& path, std::size_t limit = kInputLimitBytes);

}  // namespace zorka::app
