#include "frontend/live/held_keys.hpp"

namespace zorka::live {
namespace {
bool valid(int scan) { return scan >= 0 && scan < machine::kKeyGroups * 8; }
}  // namespace

void HeldKeys::press(machine::Keyboard& keyboard, int scan, Clock::time_point now) {
  if (!valid(scan)) return;
  keyboard.press(scan);
  until_[static_cast<std::size_t>(scan)] = now + kHoldTime;
}

void HeldKeys::release(machine::Keyboard& keyboard, int scan) {
  if (!valid(scan)) return;
  keyboard.release(scan);
  until_[static_cast<std::size_t>(scan)].reset();
}

void HeldKeys::expire(machine::Keyboard& keyboard, Clock::time_point now) {
  for (int scan = 0; scan < kScanCodes; ++scan) {
    auto& until = until_[static_cast<std::size_t>(scan)];
    if (until && *until <= now) {
      keyboard.release(scan);
      until.reset();
    }
  }
}

std::optional<HeldKeys::Clock::time_point> HeldKeys::next_expiry() const {
  std::optional<Clock::time_point> next;
  for (const auto& until : until_) {
    if (until && (!next || *until < *next)) next = until;
  }
  return next;
}

}  // namespace zorka::live
