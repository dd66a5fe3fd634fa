// Every file a run writes goes through OutputFile, so none of them can
// destroy a file that zorka did not make or a file it reads (check the
// paths first with check_run_files, output_paths.hpp).
//
// - An export (`whole`): written to a temporary file beside its name and
//   moved into place by commit() only; a run that fails or disagrees leaves
//   nothing that looks complete, and the temporary goes with the object.
// - A journal (a recording): created under its own name at once, because a
//   game cut short must leave what was played; every write lands whole or
//   not at all, and sync() puts it on the disk.
// - "-" writes to standard output; an existing device or pipe (/dev/null,
//   a FIFO) is written in place.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zorka::app {

enum class OutputKind {
  new_name,     // the name must be new: an existing file is never overwritten
  replaceable,  // a new name, or an ordinary file that the finished output replaces
};

enum class OutputMode { whole, journal, append };

// Throws FileError when `path` cannot be made as a new file (it exists, or
// its folder is missing or closed): for a look before the output is opened.
void check_new_name(const std::string& path);

class OutputFile {
 public:
  // Opens the output; throws FileError with a one-line message naming it.
  OutputFile(std::string path, OutputKind kind, OutputMode mode = OutputMode::whole);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file of an export that was never committed.
  ~OutputFile();

  // Writes all of `bytes`, or (journal) nothing of them; after the first
  // failure nothing more is written.
  void write(std::string_view bytes);
  // Puts what was written on the disk (journal; a no-op otherwise).
  void sync();
  // Finishes the output: an export moves into place under its name. Returns
  // false, with failure() set, when anything went wrong; nothing is left then.
  bool commit();

  [[nodiscard]] const std::string& path() const { return path_; }
  // Empty while every write succeeded; else a one-line message naming the file.
  [[nodiscard]] const std::string& failure() const { return failure_; }
  [[nodiscard]] bool to_stdout() const { return path_ == "-"; }

 private:
  void fail(const std::string& what, int error);
  void remove_temporary();

  std::string path_;
  OutputKind kind_;
  std::string temporary_;  // the export's file until commit(); empty otherwise
  int fd_ = -1;
  mode_t mode_ = 0;  // the permissions of the file an export replaces
  bool owned_ = true;
  bool committed_ = false;
  std::string failure_;
};

}  // namespace zorka::app
