#include "app/files/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/files/file_io.hpp"

namespace zorka::app {

void write_stdout(std::string_view bytes) {
  // Whatever the C and C++ streams hold goes first, in order.
  std::cout.flush();
  std::fflush(stdout);
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError(std::string("standard output: cannot write: ") + std::strerror(n < 0 ? errno : EIO));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void write_error(std::string_view message) {
  // The message is one line whatever it quotes; arguments in it are already
  // shown escaped, and anything else that slipped through is escaped here.
  std::string line = "zorka: ";
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    line += (byte < 0x20 || byte == 0x7F) ? '?' : c;
  }
  std::cerr << line << '\n' << std::flush;
}

}  // namespace zorka::app
