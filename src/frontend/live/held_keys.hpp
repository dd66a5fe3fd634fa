// Which keys count as held down in the key matrix.
//
// One tap is one key: a press that a key prompt has seen alone in its group
// has done its work and is let go of at once, whatever the device reports
// next. A key counts as down again only when the device shows that it
// really is: a new press, or an auto-repeat of a key kept down.
//
// Most terminals send presses and auto-repeats but never releases. There a
// press counts as down for kHoldTime, or until a prompt takes it. The hold
// is longer than the gap between auto-repeats (keyboards repeat 25 to 40
// times a second), so a key kept down stays down from its first repeat on,
// and shorter than the wait before the first repeat (250 to 660 ms), so a
// tap is over before a kept key would repeat. Holding SPACE therefore runs
// through prompts at the keyboard's repeat pace: the first prompt at the
// press, the next at the first repeat, then one per repeat.
//
// Where the device reports releases (a window, a terminal speaking the
// keyboard protocol), a key is down from its press to its release, with one
// exception that keeps a tap to one prompt: for the first kHoldTime after a
// press, which is as long as a tap lasts, a prompt that takes the press
// uses it up. A key still down after that is really held, and stays down
// until its release, through every prompt, as on the original; SPACE held
// together with another key of its group does not end a space prompt until
// that key is released.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "machine/keyboard.hpp"

namespace zorka::live {

class HeldKeys {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a press with no release to come keeps its key down, and how
  // long a press with a release to come may still be a tap.
  static constexpr Clock::duration kHoldTime = std::chrono::milliseconds(150);

  // The key with this scan code went down (or repeated) at `now`; with
  // `release_reported`, its release will be reported and ends the hold.
  void press(machine::Keyboard& keyboard, int scan, Clock::time_point now, bool release_reported = false);
  void release(machine::Keyboard& keyboard, int scan);
  // A key prompt saw this key alone in its group at `now`: the press is
  // used up (unless it is already known to be held).
  void prompt_took(machine::Keyboard& keyboard, int scan, Clock::time_point now);
  // Lets go of every key whose moment has passed by `now`.
  void expire(machine::Keyboard& keyboard, Clock::time_point now);
  // When the next key is let go of, or comes back down, if any.
  [[nodiscard]] std::optional<Clock::time_point> next_expiry() const;

 private:
  static constexpr int kScanCodes = machine::kKeyGroups * 8;
  struct Hold {
    bool down = false;
    bool until_release = false;  // else down until `until`
    bool used = false;           // taken by a prompt as a tap; down again at `until` unless released
    Clock::time_point until{};
  };
  std::array<Hold, kScanCodes> holds_{};
};

}  // namespace zorka::live
