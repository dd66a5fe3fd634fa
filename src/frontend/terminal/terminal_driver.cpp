// Placeholder until the terminal frontend is written.
#include "frontend/terminal/terminal_driver.hpp"

#include <stdexcept>

namespace zorka::terminal {

std::unique_ptr<machine::Driver> open_terminal(machine::Machine& /*machine*/) {
  throw std::runtime_error("the terminal frontend is not built yet; use --headless");
}

}  // namespace zorka::terminal
