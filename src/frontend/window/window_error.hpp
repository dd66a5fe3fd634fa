// Why no window can be opened, in one line: SDL2 is not installed, there is
// no display, or SDL has no video driver for it.
#pragma once

#include <stdexcept>

namespace zorka::window {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace zorka::window
