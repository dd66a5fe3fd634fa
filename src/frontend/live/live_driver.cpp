/*
 * Moves input, time and sound between the device and the machine. sync() settles the last prompt's
 * key, takes in the polled events, expires old holds, advances the clocks and then relays the
 * tone. wait() shows the screen and blocks but polls no events itself, so input that ends it
 * reaches the machine at the next sync(). delay() calls sync() after each of its waits until its
 * time is up.
 */
#include "frontend/live/live_driver.hpp"

#include <algorithm>

#include "machine/mouse_report.hpp"

namespace zorka::live {
namespace {
bool valid_scan(int scan) { return scan >= 0 && scan < machine::kKeyGroups * 8; }
}  // namespace

LiveDriver::LiveDriver(machine::Machine& machine, Device& device, std::optional<int> seed, const StartTime& start)
    : device_(device), sound_(machine, device), start_(device.now()) {
  start_clocks(machine, start, seed);
  machine.mouse.present = device.has_mouse();
}

void LiveDriver::follow_mouse_wish(const machine::Machine& machine) {
  if (mouse_tracking_ || !machine.mouse.present || !machine.mouse.reporting_wanted) return;
  device_.track_mouse(true);
  mouse_tracking_ = true;
}

void LiveDriver::take(machine::Machine& machine, const Event& event, Clock::time_point now) {
  switch (event.kind) {
    case Event::Kind::character:
      if (!is_break_key(event.ch)) machine.keyboard.type(event.ch);
      break;
    case Event::Kind::key_down:
      if (!valid_scan(event.scan)) break;
      down_now_[static_cast<std::size_t>(event.scan)] = true;
      held_.press(machine.keyboard, event.scan, now, device_.reports_releases());
      break;
    case Event::Kind::key_up:
      if (!valid_scan(event.scan)) break;
      held_.release(machine.keyboard, event.scan);
      // Down and up again before the game could look: a tap, which the
      // next look at the key matrix still sees.
      if (down_now_[static_cast<std::size_t>(event.scan)]) machine.keyboard.tap(event.scan);
      break;
    case Event::Kind::mouse: {
      if (!machine.mouse.present) break;
      machine::mouse_place(machine.mouse, std::clamp(event.x, 0, 639), std::clamp(event.y, 0, 399));
      machine.mouse.left = event.left;
      machine.mouse.right = event.right;
      break;
    }
  }
}

void LiveDriver::update_clock(machine::Machine& machine, Clock::time_point now) {
  const Clock::duration elapsed = now - start_;
  advance_clocks(machine, elapsed_, elapsed);
  // Never drops, so a device time that steps back and recovers is not counted twice.
  elapsed_ = std::max(elapsed_, elapsed);
}

Clock::time_point LiveDriver::next_tick(Clock::time_point now) const {
  // Seconds are counted from the start: 2.3 s in gives 3 s, and exactly 2 s also gives 3 s, so the
  // deadline lies ahead of `now`.
  const auto whole = std::chrono::floor<std::chrono::seconds>(now - start_);
  return start_ + whole + std::chrono::seconds(1);
}

void LiveDriver::sync(machine::Machine& machine) {
  follow_mouse_wish(machine);
  events_.clear();
  // A prompt ended on its key since the last look: that press is used up.
  if (const auto taken = machine.keyboard.take_prompt_key()) {
    // Must come before the new events are taken in, or a fresh press of the same key could be used
    // up by a prompt that ended before it.
    held_.prompt_took(machine.keyboard, *taken, device_.now());
  }
  device_.poll(events_);
  const Clock::time_point now = device_.now();
  down_now_.fill(false);
  for (const Event& event : events_) take(machine, event, now);
  // Follows the events so that an auto-repeat in this batch renews its hold before the old
  // deadline can lift the key.
  held_.expire(machine.keyboard, now);
  update_clock(machine, now);
  sound_.follow(machine);
}

void LiveDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  follow_mouse_wish(machine);
  sound_.follow(machine);
  device_.show(machine.screen);
  std::optional<Clock::time_point> deadline;
  switch (what) {
    case machine::WaitFor::key: break;
    // The matrix can change by time alone when a hold runs out, so this wait must wake for it.
    case machine::WaitFor::key_matrix: deadline = held_.next_expiry(); break;
    case machine::WaitFor::clock_tick: deadline = next_tick(device_.now()); break;
  }
  device_.wait(deadline);
}

void LiveDriver::delay(machine::Machine& machine, std::int32_t iterations) {
  sound_.follow(machine);
  device_.show(machine.screen);
  const std::int32_t count = std::clamp<std::int32_t>(iterations, 0, kMaxLoopIterations);
  // 50,000 iterations make 100 ms; a count of 0 or less skips the loop.
  const Clock::time_point until = device_.now() + count * kLoopIteration;
  while (device_.now() < until) {
    device_.wait(until);
    sync(machine);  // keys pressed meanwhile still count as held
  }
}

}  // namespace zorka::live
