// The memory image of one graphics plane kept in a file: 32,000 bytes moved
// in 5 blocks of 6,400. The path is opened as given: no shell, no expansion.
//
// Unlike the DOS library, which never looked at how much a transfer moved,
// a read that fails, or a write that stores fewer bytes than asked (a full
// disk, an I/O error), is reported as -1: reporting such a save as done
// would lose the caller's data without a word. A file shorter than 32,000
// bytes is not an error: the memory past its end is left as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/hardware_services.hpp"

namespace zorka::platform {
namespace {
constexpr int kBlocks = static_cast<int>(kPlaneBytes / kPlaneBlockBytes);

// The path as the host's open() takes it; a NUL inside cannot name a file.
bool to_host_path(std::string_view path, std::string& out) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return false;
  }
  out.assign(path);
  return true;
}

// Reads up to `size` bytes, stopping early only at the end of the file.
bool read_block(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, data + done, size - done);
    if (got == 0) {
      return true;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Writes all `size` bytes, or fails.
bool write_block(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}
}  // namespace

std::int16_t HardwareServices::load_plane(PlaneMemory segment, std::string_view path) {
  std::string host_path;
  if (!to_host_path(path, host_path)) {
    return -1;
  }
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  bool ok = true;
  for (int k = 0; k < kBlocks && ok; ++k) {
    ok = read_block(fd, segment.data() + kPlaneBlockBytes * static_cast<std::size_t>(k), kPlaneBlockBytes);
  }
  ::close(fd);
  return ok ? 1 : -1;
}

std::int16_t HardwareServices::save_plane(PlaneMemory segment, std::string_view path) {
  std::string host_path;
  if (!to_host_path(path, host_path)) {
    return -1;
  }
  // An ordinary writable file (0666 less the umask); an existing file is not
  // truncated, so its bytes beyond the first 32,000 stay.
  const int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    return -1;
  }
  bool ok = true;
  for (int k = 0; k < kBlocks && ok; ++k) {
    ok = write_block(fd, segment.data() + kPlaneBlockBytes * static_cast<std::size_t>(k), kPlaneBlockBytes);
  }
  // Some file systems report a failed write only when the file is closed.
  if (::close(fd) != 0) {
    ok = false;
  }
  return ok ? 1 : -1;
}

}  // namespace zorka::platform
