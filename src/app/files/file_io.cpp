/*
 * Reads a file through POSIX calls in pieces of at most 64 KiB, so memory use is up to whoever
 * takes the pieces. read_pieces opens, checks and loops; read_file is the same loop with a string
 * collecting the pieces. Failures to open, read or stay within the limit become a FileError.
 */
#include "app/files/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "app/files/shown_text.hpp"

namespace zorka::app {
namespace {

std::string too_large(const std::string& path, std::size_t limit) {
  return shown(path) + ": too large for a key script or recording (zorka reads at most " + std::to_string(limit >> 20) +
         " MiB)";
}

// Closes the descriptor however the reading ends.
struct OpenFile {
  int fd;
  ~OpenFile() { ::close(fd); }
};

}  // namespace

void read_pieces(const std::string& path, const std::function<void(std::string_view)>& take, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(shown(path) + ": " + std::strerror(errno));
  const OpenFile file{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw FileError(shown(path) + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw FileError(shown(path) + ": is a directory");
  // Refuses an oversized regular file before reading any of it. A pipe has no such size, and a
  // file may grow meanwhile, so the loop counts as well.
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) {
    throw FileError(too_large(path, limit));
  }
  std::array<char, std::size_t{64} * 1024> buffer{};
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(shown(path) + ": cannot read: " + std::strerror(errno));
    if (n == 0) return;
    total += static_cast<std::size_t>(n);
    if (total > limit) throw FileError(too_large(path, limit));
    // A receiver that runs out of memory is reported like a read failure; its other exceptions
    // pass through unchanged.
    try {
      take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    } catch (const std::bad_alloc&) {
      throw FileError(shown(path) + ": not enough memory to read it");
    }
  }
}

std::string read_file(const std::string& path, std::size_t limit) {
  std::string text;
  read_pieces(
      path, [&text](std::string_view piece) { text.append(piece); }, limit);
  return text;
}

}  // namespace zorka::app
