/*
 * Changes the key matrix and a per-key record together, so that a hold can be ended later by time
 * alone. press() sets a deadline 150 ms ahead, and prompt_took() can lift the key sooner. A caller
 * waits for the moment next_expiry() gives and then runs expire() to settle the holds that are
 * due.
 */
#include "frontend/live/held_keys.hpp"

namespace zorka::live {
namespace {
bool valid(int scan) { return scan >= 0 && scan < machine::kKeyGroups * 8; }
}  // namespace

void HeldKeys::press(machine::Keyboard& keyboard, int scan, Clock::time_point now, bool release_reported) {
  if (!valid(scan)) return;
  keyboard.press(scan);
  holds_[static_cast<std::size_t>(scan)] = Hold{true, release_reported, false, now + kHoldTime};
}

void HeldKeys::release(machine::Keyboard& keyboard, int scan) {
  if (!valid(scan)) return;
  keyboard.release(scan);
  holds_[static_cast<std::size_t>(scan)] = Hold{};
}

void HeldKeys::prompt_took(machine::Keyboard& keyboard, int scan, Clock::time_point now) {
  if (!valid(scan)) return;
  Hold& hold = holds_[static_cast<std::size_t>(scan)];
  if (!hold.until_release) {
    release(keyboard, scan);  // down again only at the next press or repeat
  } else if (hold.down && now < hold.until) {
    keyboard.release(scan);  // a tap so far: up, unless still down after a tap's length
    hold.down = false;
    hold.used = true;
  }
}

void HeldKeys::expire(machine::Keyboard& keyboard, Clock::time_point now) {
  for (int scan = 0; scan < kScanCodes; ++scan) {
    Hold& hold = holds_[static_cast<std::size_t>(scan)];
    // A hold with until_release set and `used` clear matches neither branch below, so it outlives
    // its deadline and ends only in release().
    if (hold.until > now) continue;
    if (hold.down && !hold.until_release) {
      release(keyboard, scan);
    } else if (hold.used) {
      keyboard.press(scan);  // no release came: the key is really held
      hold.down = true;
      hold.used = false;
    }
  }
}

std::optional<HeldKeys::Clock::time_point> HeldKeys::next_expiry() const {
  std::optional<Clock::time_point> next;
  for (const Hold& hold : holds_) {
    // Holds that just wait for their reported release are left out: their past deadline would
    // otherwise keep coming back as the next one.
    const bool timed = (hold.down && !hold.until_release) || hold.used;
    if (timed && (!next || hold.until < *next)) next = hold.until;
  }
  return next;
}

}  // namespace zorka::live
