// While SDL looks for a display or a sound device, the libraries it tries
// (Wayland, ALSA) report what they do not find on stderr, at length. Finding
// none is an answer here, given in one line of our own or as silence, so
// they speak to /dev/null meanwhile.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace zorka::window {

class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

}  // namespace zorka::window
