// What a live frontend is to the game: a device that shows the text screen,
// sounds the buzzer, waits with a deadline and reports what the user does.
// The live driver (live_driver.hpp) holds the policy that turns this into
// the machine's keyboard, clock and mouse; a device only translates its own
// world: its physical keys to PC-98 scan codes, its pointer to the 640 x 400
// dot space, its sound to a beep or a tone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "machine/exit_status.hpp"
#include "machine/text_screen.hpp"

namespace zorka::live {

using Clock = std::chrono::steady_clock;

// Something the user did.
struct Event {
  enum class Kind : std::uint8_t {
    key_down,   // a key went down, or repeats while held: `scan`
    key_up,     // a key came up: `scan` (only devices that report releases)
    character,  // a character was typed: `ch`
    mouse,      // the pointer and its buttons as they now are: `x`, `y`, `left`, `right`
  };
  Kind kind = Kind::character;
  int scan = -1;        // PC-98 scan code; -1 for a key the PC-98 keyboard lacks
  std::uint8_t ch = 0;  // the character typed
  int x = 0;            // dots of the 640 x 400 screen; may lie beyond it
  int y = 0;
  bool left = false;
  bool right = false;

  static Event key_down(int scan) { return {Kind::key_down, scan}; }
  static Event key_up(int scan) { return {Kind::key_up, scan}; }
  static Event character(std::uint8_t ch) { return {Kind::character, -1, ch}; }
  static Event mouse(int x, int y, bool left, bool right) { return {Kind::mouse, -1, 0, x, y, left, right}; }
  friend bool operator==(const Event&, const Event&) = default;
};

// The break keys, CTRL+C, CTRL+Z and CTRL+\\: typed, they never reach the
// game (the original made the break harmless); a replay's viewer may use them.
constexpr bool is_break_key(std::uint8_t ch) { return ch == 0x03 || ch == 0x1A || ch == 0x1C; }

class Device {
 public:
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  virtual ~Device() = default;

  // Brings the screen to the user. The screen must outlive the device,
  // which may show it again by itself (after a resize, for a blink).
  virtual void show(const machine::TextScreen& screen) = 0;
  // Shows the screen and gives one short beep at the buzzer's normal pitch
  // (about 2 kHz). Bells in a row are separate beeps.
  virtual void bell(const machine::TextScreen& screen) = 0;
  // A steady tone of `hz` until the next call; 0 is silence. Never blocks.
  virtual void tone(double /*hz*/) {}

  // Blocks until events have arrived, the deadline (if any) has passed, or
  // the device showed the screen again by itself. Never spins. Throws
  // machine::InputEnded when the user has gone away.
  virtual void wait(std::optional<Clock::time_point> deadline) = 0;
  // Appends the events that have arrived, without blocking.
  virtual void poll(std::vector<Event>& events) = 0;
  // The time that deadlines are measured in.
  [[nodiscard]] virtual Clock::time_point now() const = 0;

  // True when key_up events come for every key that went down. Without
  // them a key counts as down for a moment after each key_down.
  [[nodiscard]] virtual bool reports_releases() const = 0;
  // True when the device can report the pointer.
  [[nodiscard]] virtual bool has_mouse() const { return false; }
  // Sees what the user does while show() waits because the screen cannot be
  // shown (a terminal too small for it), which is otherwise dropped; it may
  // throw machine::InputEnded to end the wait. Null for none.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): an override keeps the hook
  virtual void on_hidden_events(std::function<void(const Event&)> /*hook*/) {}
  // Starts or stops the pointer reports; a device that must take something
  // from the user for them (a terminal's own text selection) does so only
  // while they are on.
  virtual void track_mouse(bool /*on*/) {}
};

}  // namespace zorka::live
