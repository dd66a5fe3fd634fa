/*
 * Keeps a pressed key down on the machine's keyboard until its release is reported or, where none
 * will be, until kHoldTime has passed. press and release update the keyboard and holds_ together,
 * and expire lets go of overdue keys. next_expiry gives the earliest deadline.
 */
#include "frontend/terminal/held_keys.hpp"

namespace zorka::terminal {
namespace {
bool valid(int scan) { return scan >= 0 && scan < machine::kKeyGroups * 8; }
}  // namespace

void HeldKeys::press(machine::Keyboard& keyboard, int scan, Clock::time_point now, bool release_reported) {
  if (!valid(scan)) return;
  keyboard.press(scan);
  // Pressing again overwrites the entry, so a repeat pushes the deadline back.
  holds_[static_cast<std::size_t>(scan)] = Hold{true, release_reported, now + kHoldTime};
}

void HeldKeys::release(machine::Keyboard& keyboard, int scan) {
  if (!valid(scan)) return;
  keyboard.release(scan);
  holds_[static_cast<std::size_t>(scan)] = Hold{};
}

void HeldKeys::prompt_took(machine::Keyboard& keyboard, int scan) { release(keyboard, scan); }

void HeldKeys::expire(machine::Keyboard& keyboard, Clock::time_point now) {
  for (int scan = 0; scan < kScanCodes; ++scan) {
    const Hold& hold = holds_[static_cast<std::size_t>(scan)];
    // A deadline equal to now counts as passed.
    if (hold.down && !hold.until_release && hold.until <= now) release(keyboard, scan);
  }
}

std::optional<HeldKeys::Clock::time_point> HeldKeys::next_expiry() const {
  std::optional<Clock::time_point> next;
  for (const Hold& hold : holds_) {
    if (hold.down && !hold.until_release && (!next || hold.until < *next)) next = hold.until;
  }
  return next;
}

}  // namespace zorka::terminal
