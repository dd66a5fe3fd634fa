#include "app/files/standard_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/files/file_io.hpp"

namespace zorka::app {
namespace {

bool g_stdout_closed = false;

}  // namespace

bool fill_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) g_stdout_closed = true;
    // The lowest free descriptor is the closed one: /dev/null lands there.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened == fd) continue;
    if (opened >= 0) ::close(opened);
    return false;
  }
  return true;
}

bool standard_output_closed() { return g_stdout_closed; }

void write_stdout(std::string_view bytes) {
  if (g_stdout_closed && !bytes.empty()) {
    throw FileError(std::string("standard output: cannot write: ") + std::strerror(EBADF));
  }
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
