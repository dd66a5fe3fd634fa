// An output file that is created new: an existing file is never overwritten
// (nor a link in its place followed). Writes go straight to the file, so
// what was written survives the program being cut short.
#pragma once

#include <string>
#include <string_view>

namespace zorka::app {

class NewFile {
 public:
  // Creates `path` (throws FileError when it exists or cannot be created);
  // "-" writes to standard output instead.
  explicit NewFile(std::string path);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  // Writes all of `bytes`; after the first failure nothing more is written.
  void write(std::string_view bytes);

  [[nodiscard]] const std::string& path() const { return path_; }
  // Empty while every write succeeded; else a one-line message naming the file.
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool owned_ = true;
  std::string failure_;
};

}  // namespace zorka::app
