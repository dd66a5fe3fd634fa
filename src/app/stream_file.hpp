// Where `--stream` sends the console stream: a file, or standard output for
// "-". The game writes its stream in many small runs; they are gathered in
// blocks and reach the file a block at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace zorka::app {

class StreamFile {
 public:
  // Opens (creates or empties) the file; throws FileError naming it.
  explicit StreamFile(const std::string& path);
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  ~StreamFile();

  void write(std::string_view bytes) {
    if (bytes.size() > block_.size() - size_) {
      write_block();
      if (bytes.size() >= block_.size()) {
        write_out(bytes);
        return;
      }
    }
    std::memcpy(block_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  // Writes out what is gathered and flushes; false if any of the stream
  // failed to reach the file.
  [[nodiscard]] bool finish();

 private:
  void write_block();
  void write_out(std::string_view bytes);

  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
  std::size_t size_ = 0;
  std::array<char, std::size_t{64} << 10> block_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
};

}  // namespace zorka::app
