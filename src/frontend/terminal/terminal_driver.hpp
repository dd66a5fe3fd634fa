// The terminal frontend: presents the machine in a real terminal through
// ncursesw and feeds it keys, the key matrix and the clock.
#pragma once

#include <memory>

#include "machine/machine.hpp"

namespace zorka::terminal {

// Opens the terminal; throws std::runtime_error with a one-line message when
// it cannot.
std::unique_ptr<machine::Driver> open_terminal(machine::Machine& machine);

}  // namespace zorka::terminal
