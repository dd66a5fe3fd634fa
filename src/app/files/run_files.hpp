// The files one run reads and writes, checked together before any of them
// is opened: no output may be an input or another output (the same file,
// also through links: device and inode are compared), and "-" (standard
// output) only where standard output is free.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/files/output_file.hpp"

namespace zorka::app {

struct FileUse {
  std::string option;  // "--replay", "--stream", ...: named in messages
  std::string path;
  bool output = false;
  OutputKind kind = OutputKind::new_name;  // for outputs
};

// Every file that `options` reads or writes. A new output option adds its
// line here, and is then checked like the others.
std::vector<FileUse> run_files(const Options& options);

// Throws UsageError or FileError (one line) when an output would destroy an
// input, two outputs are one file, or "-" is given where standard output is
// not free. `stdout_free`: the run does not show anything on standard output
// itself (no terminal); `stdout_used`: something else of the run (--screen)
// prints there.
void check_run_files(const std::vector<FileUse>& files, bool stdout_free, bool stdout_used);

}  // namespace zorka::app
