#include "app/replay_driver.hpp"

#include <chrono>

#include "frontend/headless/script_driver.hpp"

namespace zorka::app {

ReplayDriver::ReplayDriver(terminal::Presenter& presenter, std::string keys, const ReplayPace& pace)
    : presenter_(presenter), keys_(std::move(keys)), pace_(pace) {}

void ReplayDriver::viewer_keys(std::string_view keys) {
  // The viewer's keys are not the game's; only q and CTRL+C mean something.
  if (keys.find_first_of("qQ\x03") != std::string_view::npos) {
    stopped_ = true;
    throw machine::InputEnded{kReplayStopped};
  }
}

void ReplayDriver::sync(machine::Machine& /*machine*/) { viewer_keys(presenter_.read_input()); }

void ReplayDriver::pass(machine::Machine& machine, double seconds) {
  presenter_.show(machine.screen);
  const auto until = presenter_.now() + std::chrono::duration_cast<terminal::Presenter::Clock::duration>(
                                            std::chrono::duration<double>(seconds));
  while (presenter_.now() < until) {
    presenter_.wait(until);
    sync(machine);
  }
}

void ReplayDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  pass(machine, pace_.wait_seconds(what));
  if (what == machine::WaitFor::clock_tick) {
    ++machine.clock.seconds;
    return;
  }
  // The recording has run out while the game wants a key: the same end as
  // a headless key script's.
  if (next_ >= keys_.size()) throw machine::InputEnded{headless::kScriptExhausted};
  const auto key = static_cast<std::uint8_t>(keys_[next_++]);
  if (what == machine::WaitFor::key) {
    machine.keyboard.type(key);
  } else {
    machine.keyboard.tap(machine::scan_code_for(key));
  }
}

void ReplayDriver::delay(machine::Machine& machine, std::int32_t iterations) {
  pass(machine, pace_.loop_seconds(iterations));
}

}  // namespace zorka::app
