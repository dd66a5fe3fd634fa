/*
 * Opens a new file or standard output and writes to its descriptor unbuffered, keeping the first
 * write error as a message instead of throwing.
 */
#include "app/recording_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/file_io.hpp"

namespace zorka::app {

NewFile::NewFile(std::string path) : path_(std::move(path)) {
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    // The destructor must leave the process's standard output open.
    owned_ = false;
    return;
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    if (errno == EEXIST) throw FileError(path_ + ": the file exists; not overwriting it (choose another name)");
    throw FileError(path_ + ": cannot create: " + std::strerror(errno));
  }
}

NewFile::~NewFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

void NewFile::write(std::string_view bytes) {
  if (!failure_.empty()) return;
  std::size_t done = 0;
  // One call may take only part: if 4 of 10 bytes go out, the next starts at offset 4.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = path_ + ": cannot write: " + std::strerror(n < 0 ? errno : EIO);
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace zorka::app
