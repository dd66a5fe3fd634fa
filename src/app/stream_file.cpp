/*
 * Blocks and oversized runs both go out through write_out, where a short write sets failed_ for
 * good, so finish still reports an early failure.
 */
#include "app/stream_file.hpp"

#include <cerrno>

#include "app/file_io.hpp"

namespace zorka::app {

StreamFile::StreamFile(const std::string& path) {
  if (path == "-") {
    file_ = stdout;
    return;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throw FileError(path + ": " + std::strerror(errno));
  owned_ = true;
}

StreamFile::~StreamFile() {
  // Standard output stays open, and bytes still gathered in block_ are dropped, so finish has to
  // come first.
  if (owned_) std::fclose(file_);
}

void StreamFile::write_out(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

void StreamFile::write_block() {
  write_out(std::string_view(block_.data(), size_));
  size_ = 0;
}

bool StreamFile::finish() {
  write_block();
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace zorka::app
