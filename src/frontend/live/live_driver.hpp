// The driver of live play, over any device: the seed and the clock start,
// the seconds clock and the auxiliary clocks on the device's time, the
// timing of the game's counting loops, the key matrix from key-down and
// key-up events (or, where the device reports no releases, the held-key
// rule), the type-ahead from characters, bells and the buzzer's tone, and
// the mouse.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/live/device.hpp"
#include "frontend/live/held_keys.hpp"
#include "frontend/live/loop_timing.hpp"
#include "frontend/live/machine_clocks.hpp"
#include "frontend/live/sound_relay.hpp"
#include "machine/machine.hpp"

namespace zorka::live {

class LiveDriver : public machine::Driver {
 public:
  // Real time per iteration of the game's counting loops.
  static constexpr Clock::duration kLoopIteration = live::kLoopIteration;
  // No pause of the game is longer than a fraction of a second; a wild
  // count is held at this many iterations (two seconds).
  static constexpr std::int32_t kMaxLoopIterations = 1'000'000;

  // The clocks start at `start`, the seconds clock moved on so that its low
  // 8 bits are the seed (when given) at start-up, which is when the game
  // seeds its generator from them. The device must outlive the driver.
  LiveDriver(machine::Machine& machine, Device& device, std::optional<int> seed, const StartTime& start);

  void sync(machine::Machine& machine) override;
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& machine, std::int32_t iterations) override;

 private:
  void take(machine::Machine& machine, const Event& event, Clock::time_point now);
  void update_clock(machine::Machine& machine, Clock::time_point now);
  // Switches the device's pointer reports on once a caller wants them.
  void follow_mouse_wish(const machine::Machine& machine);
  [[nodiscard]] Clock::time_point next_tick(Clock::time_point now) const;

  static constexpr int kScanCodes = machine::kKeyGroups * 8;

  Device& device_;
  HeldKeys held_;
  SoundRelay sound_;
  std::vector<Event> events_;
  // Keys that went down in the events being taken in: one that also comes
  // up among them is still seen once by the game.
  std::array<bool, kScanCodes> down_now_{};
  bool mouse_tracking_ = false;
  Clock::time_point start_;
  Clock::duration elapsed_{};
};

}  // namespace zorka::live
