// The 100 Hz tick counter of the interval timer. While installed it counts
// 100 ticks a second of a monotonic clock; otherwise it stands still. The
// count is worked out from the clock when read, so a read is always one
// consistent 32-bit value and no timer thread is needed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zorka::machine {

class TickCounter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using TimeSource = std::function<TimePoint()>;

  TickCounter() = default;
  // Replaces the monotonic clock (tests, or a frontend with a virtual clock).
  void set_time_source(TimeSource source);

  // Starts counting from the count as it stands. Installing again while
  // installed changes nothing.
  void install();
  // Stops counting; the count keeps its value.
  void remove();
  // Sets the count to 0; an installed counter goes on counting from there.
  void reset();
  // The count, modulo 2^32.
  [[nodiscard]] std::uint32_t read() const;
  [[nodiscard]] bool installed() const { return installed_; }

 private:
  [[nodiscard]] TimePoint now() const;

  TimeSource source_;
  bool installed_ = false;
  std::uint32_t base_ = 0;  // the count when counting last started
  TimePoint origin_{};      // when counting last started
};

}  // namespace zorka::machine
