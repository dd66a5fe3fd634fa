// Which keys count as held down in the key matrix.
//
// For devices that report presses (and auto-repeats) but no releases, as
// most terminals do: a key counts as held for a short moment after each
// press or repeat, so a tap ends one key prompt, and a key kept down keeps
// repeating and so runs through several. A release that does come (a
// terminal speaking the keyboard protocol) ends the hold at once.
#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "machine/keyboard.hpp"

namespace zorka::live {

class HeldKeys {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a press with no reported release keeps its key down.
  static constexpr Clock::duration kHoldTime = std::chrono::milliseconds(150);

  // The key with this scan code went down (or repeated) at `now`.
  void press(machine::Keyboard& keyboard, int scan, Clock::time_point now);
  void release(machine::Keyboard& keyboard, int scan);
  // Lets go of every key whose moment has passed by `now`.
  void expire(machine::Keyboard& keyboard, Clock::time_point now);
  // When the next held key is let go of, if any is held.
  [[nodiscard]] std::optional<Clock::time_point> next_expiry() const;

 private:
  static constexpr int kScanCodes = machine::kKeyGroups * 8;
  std::array<std::optional<Clock::time_point>, kScanCodes> until_{};
};

}  // namespace zorka::live
