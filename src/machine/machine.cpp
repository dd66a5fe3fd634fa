#include "machine/machine.hpp"

namespace zorka::machine {

void Machine::output(std::string_view bytes) {
  screen.write(bytes);
  for (const Listener& listener : listeners_) listener(bytes);
}

}  // namespace zorka::machine
