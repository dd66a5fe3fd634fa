#include "frontend/headless/script_driver.hpp"

namespace zorka::headless {

void ScriptDriver::sync(machine::Machine& /*machine*/) {}

std::uint8_t ScriptDriver::next_byte() {
  if (next_ >= script_.size()) throw machine::InputEnded{kScriptExhausted};
  return static_cast<std::uint8_t>(script_[next_++]);
}

void ScriptDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  switch (what) {
    case machine::WaitFor::key: machine.keyboard.type(next_byte()); break;
    case machine::WaitFor::key_matrix:
      // Each byte is one tap of its key, seen by the next sense of its group.
      machine.keyboard.tap(machine::scan_code_for(next_byte()));
      break;
    case machine::WaitFor::clock_tick: ++machine.clock.seconds; break;
  }
}

void ScriptDriver::delay(machine::Machine& /*machine*/, std::int32_t /*iterations*/) {}

}  // namespace zorka::headless
