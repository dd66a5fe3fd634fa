// Whole-file reading and writing with one-line errors that name the file.
#pragma once

#include <stdexcept>
#include <string>

namespace zorka::app {

// A file that cannot be read or written; the message names it.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path);

}  // namespace zorka::app
