/*
 * Plays a game from a script of key bytes. Each wait first shows the screen and lets the paced
 * time pass, then takes one byte as a typed key or a tap, unless it waits for a clock tick. A key
 * wait past the last byte throws InputEnded, which ends the run.
 */
#include "frontend/headless/script_driver.hpp"

#include "frontend/live/machine_clocks.hpp"

namespace zorka::headless {

ScriptDriver::ScriptDriver(std::string script) : script_(std::move(script)), device_(own_device_) {}

ScriptDriver::ScriptDriver(machine::Machine& machine, live::Device& device, std::string script, const ScriptPace& pace)
    : script_(std::move(script)), device_(device), pace_(pace) {
  sound_.emplace(machine, device);
}

void ScriptDriver::sync(machine::Machine& /*machine*/) {
  events_.clear();
  device_.poll(events_);
  for (const live::Event& event : events_) viewer_event(event);
}

std::uint8_t ScriptDriver::next_byte() {
  if (next_ >= script_.size()) throw machine::InputEnded{kExitKeysRanOut};
  return static_cast<std::uint8_t>(script_[next_++]);
}

void ScriptDriver::pass(machine::Machine& machine, double game_seconds) {
  if (sound_) sound_->follow(machine);
  device_.show(machine.screen);
  // A step without time still shows the screen, but polls no events.
  if (game_seconds <= 0) return;
  const auto game_step = std::chrono::duration_cast<live::Clock::duration>(std::chrono::duration<double>(game_seconds));
  // Only the device's share is divided by the speed: at speed 2, one game second moves the
  // machine's clocks by 1 s and waits 0.5 s.
  const auto device_step =
      std::chrono::duration_cast<live::Clock::duration>(std::chrono::duration<double>(game_seconds / pace_.speed));
  live::advance_clocks(machine, game_time_, game_time_ + game_step);
  game_time_ += game_step;
  const live::Clock::time_point until = device_.now() + device_step;
  // The device's wait also returns early for events, so it is repeated until the deadline.
  while (device_.now() < until) {
    device_.wait(until);
    sync(machine);
  }
}

void ScriptDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  pass(machine, pace_.game_seconds(what));
  if (what == machine::WaitFor::clock_tick) return;
  // The script has run out while the game wants a key: the run stops here.
  const std::uint8_t key = next_byte();
  if (what == machine::WaitFor::key) {
    machine.keyboard.type(key);
  } else {
    // Each byte is one tap of its key, seen by the next sense of its group.
    machine.keyboard.tap(machine::scan_code_for(key));
  }
}

void ScriptDriver::delay(machine::Machine& machine, std::int32_t iterations) {
  pass(machine, pace_.game_loop_seconds(iterations));
}

}  // namespace zorka::headless
