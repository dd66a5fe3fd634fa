#include "machine/machine.hpp"

namespace zorka::machine {

void Machine::tell_listeners(std::string_view bytes) const {
  for (const Listener& listener : listeners_) listener(bytes);
}

}  // namespace zorka::machine
