#include "session/step_driver.hpp"

#include "frontend/live/machine_clocks.hpp"
#include "machine/exit_status.hpp"

namespace zorka::session {

void StepDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  if (what == machine::WaitFor::clock_tick) {
    const live::Clock::duration next = time_ + std::chrono::seconds(1);
    live::advance_clocks(machine, time_, next);
    time_ = next;
    return;
  }
  if (!on_wait(what)) throw machine::InputEnded{kExitKeysRanOut};
  if (what == machine::WaitFor::key) {
    machine.keyboard.type(key);
  } else {
    // One tap of the key, seen by the prompt's next look at its group.
    machine.keyboard.tap(machine::scan_code_for(key));
  }
}

}  // namespace zorka::session
