/*
 * Turns terminal input and real time into the machine's keyboard, mouse and clock. The work is in
 * sync, which decodes the waiting bytes and applies keys, held-key expiry, mouse reports and the
 * clock in that order, with one time reading for all. wait shows the screen and blocks until input
 * or the nearest deadline, leaving the bytes for sync; delay blocks and calls sync in turn. A
 * confirmed power switch leaves sync, and so delay, as an exception.
 */
#include "frontend/terminal/terminal_driver.hpp"

#include <algorithm>
#include <ctime>

#include "machine/mouse_report.hpp"

namespace zorka::terminal {

TerminalDriver::TerminalDriver(machine::Machine& machine, Presenter& screen, std::optional<int> seed)
    : screen_(screen), start_(screen.now()), start_seconds_(static_cast<std::int64_t>(std::time(nullptr))) {
  // Adds 0 to 255 seconds so that the low 8 bits match: from 1000 with seed 5 the step is 29,
  // giving 1029, which is 4 * 256 + 5.
  if (seed) start_seconds_ += (*seed - start_seconds_) & 0xFF;
  update_clock(machine, start_);
  machine.mouse.present = screen.mouse_available();
  decoder_.set_keyboard_protocol(screen.keyboard_protocol());
}

void TerminalDriver::take_key(machine::Machine& machine, const KeyEvent& event, Clock::time_point now) {
  if (event.ch == kPowerSwitch) {
    // Outside the game: never typed, never recorded.
    if (event.kind == KeyEvent::Kind::press && screen_.confirm_power_off()) {
      throw machine::InputEnded{kPowerOffStatus};
    }
    return;
  }
  const int scan = machine::scan_code_for(event.ch);
  if (event.kind == KeyEvent::Kind::release) {
    held_.release(machine.keyboard, scan);
    return;
  }
  machine.keyboard.type(event.ch);
  held_.press(machine.keyboard, scan, now, event.release_reported);
}

void TerminalDriver::follow_mouse_wish(const machine::Machine& machine) {
  // Tracking is switched on once and stays on, even if the wish is later withdrawn.
  if (mouse_tracking_ || !machine.mouse.present || !machine.mouse.reporting_wanted) return;
  screen_.set_mouse_tracking(true);
  mouse_tracking_ = true;
}

void TerminalDriver::take_mouse(machine::Machine& machine, const MouseEvent& event) const {
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;  // and the extra buttons above it
  if (!machine.mouse.present || (event.buttons & kWheel) != 0) return;
  const ViewLayout view = screen_.view();
  if (!view.fits) return;  // the screen is not on show
  // Motion reports keep the buttons as the machine has them: 34 is 32 + 2, so a drag leaves them
  // alone, while a plain 2 sets the right one.
  bool left = machine.mouse.left;
  bool right = machine.mouse.right;
  if ((event.buttons & kMotion) == 0) {
    switch (event.buttons & 3) {
      case 0: left = !event.release; break;
      case 2: right = !event.release; break;
      case 3: left = right = false; break;  // a release that names no button
      default: break;                       // the middle button: not on this mouse
    }
  }
  const int col = event.column - 1 - view.left;
  const int row = event.line - 1 - view.top + view.first_row;
  machine::mouse_report_cell(machine.mouse, col, row, left, right);
}

// The wall clock is read only in the constructor; whole seconds are counted from there on the
// presenter's clock, so a later change of the system time does not reach the game.
void TerminalDriver::update_clock(machine::Machine& machine, Clock::time_point now) const {
  machine.clock.seconds = start_seconds_ + std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
}

// The moment update_clock next moves on: 2.4 s after start_ gives start_ + 3 s, and exactly 3 s
// gives 4, so the result is later than now.
TerminalDriver::Clock::time_point TerminalDriver::next_tick(Clock::time_point now) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_);
  return start_ + elapsed + std::chrono::seconds(1);
}

void TerminalDriver::sync(machine::Machine& machine) {
  follow_mouse_wish(machine);
  const std::string bytes = screen_.read_input();
  const Clock::time_point now = screen_.now();
  events_.clear();
  mouse_events_.clear();
  // A prompt ended on its key since the last look: that press is used up.
  if (const auto taken = machine.keyboard.take_prompt_key()) held_.prompt_took(machine.keyboard, *taken);
  if (!bytes.empty()) {
    decoder_.feed(bytes, events_, mouse_events_);
    if (decoder_.pending()) escape_deadline_ = now + kEscapeWait;
  }
  if (decoder_.pending() && now >= escape_deadline_) decoder_.expire(events_);
  for (const KeyEvent& event : events_) take_key(machine, event, now);
  held_.expire(machine.keyboard, now);
  for (const MouseEvent& event : mouse_events_) take_mouse(machine, event);
  update_clock(machine, now);
}

void TerminalDriver::wait(machine::Machine& machine, machine::WaitFor what) {
  follow_mouse_wish(machine);
  screen_.show(machine.screen);
  std::optional<Clock::time_point> deadline;
  const auto sooner = [&deadline](Clock::time_point t) {
    if (!deadline || t < *deadline) deadline = t;
  };
  if (decoder_.pending()) sooner(escape_deadline_);
  switch (what) {
    case machine::WaitFor::key: break;
    case machine::WaitFor::key_matrix:
      // A held key that runs out changes the matrix without any input, so the wait must end by
      // then.
      if (const auto expiry = held_.next_expiry()) sooner(*expiry);
      break;
    case machine::WaitFor::clock_tick: sooner(next_tick(screen_.now())); break;
  }
  screen_.wait(deadline);
}

void TerminalDriver::delay(machine::Machine& machine, std::int32_t iterations) {
  screen_.show(machine.screen);
  // No pause of the game is longer than a fraction of a second; cap a wild
  // count at two seconds.
  const std::int32_t count = std::clamp<std::int32_t>(iterations, 0, 1'000'000);
  // 50,000 iterations last 100 ms; a count of zero or less shows the screen and returns at once.
  const Clock::time_point until = screen_.now() + count * kLoopIteration;
  while (screen_.now() < until) {
    screen_.wait(until);
    sync(machine);  // keys pressed meanwhile still count as held
  }
}

// The screen must be built before the driver, which keeps a reference to it.
TerminalFrontend::TerminalFrontend(machine::Machine& machine, std::optional<int> seed, TerminalOptions options)
    : machine_(machine), screen_(std::make_shared<TerminalScreen>(options)), driver_(machine, *screen_, seed) {
  ring_bells_on(machine, screen_);
}

void ring_bells_on(machine::Machine& machine, std::weak_ptr<Presenter> presenter) {
  // Holding only a weak pointer, the listener neither keeps the presenter alive nor uses it once
  // it is gone; several BELs in one piece ring once.
  machine.add_listener([presenter = std::move(presenter), &machine](std::string_view bytes) {
    if (bytes.find('\a') == std::string_view::npos) return;
    if (const auto alive = presenter.lock()) alive->bell(machine.screen);
  });
}

}  // namespace zorka::terminal
