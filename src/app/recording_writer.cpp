/*
 * Turns game events into recording lines and writes each at once to a newly created file. A failed
 * open throws, but a failed write is only kept in failure_, so play goes on. The caller keeps the
 * order begin, key, end; nothing here checks it.
 */
#include "app/recording_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/file_io.hpp"

namespace zorka::app {

RecordingWriter::RecordingWriter(std::string path) : path_(std::move(path)) {
  // O_EXCL: an existing file (or a link planted in its place) is never
  // overwritten or followed.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    if (errno == EEXIST) throw FileError(path_ + ": the file exists; not overwriting it (choose another name)");
    throw FileError(path_ + ": cannot create: " + std::strerror(errno));
  }
}

RecordingWriter::~RecordingWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordingWriter::write(const std::string& line) {
  // A failed write can leave half a line in the file; a later line would be joined to it.
  if (!failure_.empty()) return;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so EIO supplies the message.
      failure_ = path_ + ": cannot write: " + std::strerror(n < 0 ? errno : EIO);
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void RecordingWriter::begin(std::uint8_t seed) { write(recording_header_lines(seed)); }

void RecordingWriter::key(std::uint8_t key, const Checkpoint& checkpoint) {
  write(recording_key_line(key, checkpoint));
}

void RecordingWriter::end(const Checkpoint& checkpoint) { write(recording_end_line(checkpoint)); }

}  // namespace zorka::app
