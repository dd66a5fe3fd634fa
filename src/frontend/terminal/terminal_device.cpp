#include "frontend/terminal/terminal_device.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "machine/keyboard.hpp"
#include "machine/mouse_report.hpp"

namespace zorka::terminal {

void TerminalDevice::wait(std::optional<live::Clock::time_point> deadline) {
  if (decoder_.waiting_for_pause() && (!deadline || escape_deadline_ < *deadline)) deadline = escape_deadline_;
  presenter_.wait(deadline);
}

TerminalDevice::TerminalDevice(Presenter& presenter) : presenter_(presenter) {
  decoder_.set_keyboard_protocol(presenter.keyboard_protocol());
  presenter_.on_hidden_input([this](std::string_view bytes) { take_hidden(bytes); });
}

void TerminalDevice::on_hidden_events(std::function<void(const live::Event&)> hook) { hidden_hook_ = std::move(hook); }

void TerminalDevice::take_hidden(std::string_view bytes) {
  // Decoded as keys, so that they mean the same with the keyboard protocol.
  hidden_decoder_.set_keyboard_protocol(presenter_.keyboard_protocol());
  std::vector<KeyEvent> keys;
  std::vector<MouseEvent> mice;
  hidden_decoder_.feed(bytes, keys, mice);
  hidden_decoder_.expire(keys);
  for (const KeyEvent& key : keys) {
    if (key.kind == KeyEvent::Kind::release) continue;
    if (key.ch == kPowerSwitch) {
      if (key.kind == KeyEvent::Kind::press && presenter_.confirm_power_off()) {
        throw machine::InputEnded{kExitPowerOff};
      }
      continue;
    }
    if (hidden_hook_) hidden_hook_(live::Event::character(key.ch));
  }
}

void TerminalDevice::poll(std::vector<live::Event>& events) {
  const std::string bytes = presenter_.read_input();
  const live::Clock::time_point now = presenter_.now();
  keys_.clear();
  mice_.clear();
  if (decoder_.escape_just_typed() && now >= late_sequence_until_) decoder_.forget_typed_escape();
  if (!bytes.empty()) {
    decoder_.feed(bytes, keys_, mice_);
    if (decoder_.waiting_for_pause()) escape_deadline_ = now + kEscapeWait;
  }
  if (decoder_.waiting_for_pause() && now >= escape_deadline_) {
    decoder_.expire(keys_);
    late_sequence_until_ = now + kLateSequence;
  }
  for (const KeyEvent& key : keys_) take_key(key, events);
  for (const MouseEvent& mouse : mice_) take_mouse(mouse, events);
}

void TerminalDevice::take_key(const KeyEvent& key, std::vector<live::Event>& events) {
  if (key.ch == kPowerSwitch) {
    // Never typed, never recorded; its repeats and release say nothing.
    if (key.kind == KeyEvent::Kind::press && presenter_.confirm_power_off()) {
      throw machine::InputEnded{kExitPowerOff};
    }
    return;
  }
  const int scan = machine::scan_code_for(key.ch);
  if (key.kind == KeyEvent::Kind::release) {
    releases_seen_ = true;
    events.push_back(live::Event::key_up(scan));
    return;
  }
  events.push_back(live::Event::character(key.ch));
  if (live::is_break_key(key.ch)) return;
  events.push_back(live::Event::key_down(scan));
  // Plain text while releases are reported (a paste): no release will
  // come for it, so it is a tap.
  if (presenter_.keyboard_protocol() && !key.release_reported) events.push_back(live::Event::key_up(scan));
}

void TerminalDevice::take_mouse(const MouseEvent& mouse, std::vector<live::Event>& events) {
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;  // and the extra buttons above it
  if ((mouse.buttons & kWheel) != 0) return;
  const ViewLayout view = presenter_.view();
  if (!view.fits) return;  // the screen is not on show
  if ((mouse.buttons & kMotion) == 0) {
    switch (mouse.buttons & 3) {
      case 0: left_ = !mouse.release; break;
      case 2: right_ = !mouse.release; break;
      case 3: left_ = right_ = false; break;  // a release that names no button
      default: break;                         // the middle button: not on this mouse
    }
  }
  // Cells beyond the screen land on its edge.
  const int col = std::clamp(mouse.column - 1 - view.left, 0, machine::kColumns - 1);
  const int row = std::clamp(mouse.line - 1 - view.top + view.first_row, 0, machine::kRows - 1);
  events.push_back(
      live::Event::mouse(col * machine::kMouseDotsPerColumn, row * machine::kMouseDotsPerRow, left_, right_));
}

}  // namespace zorka::terminal
