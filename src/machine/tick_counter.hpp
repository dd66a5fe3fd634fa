// The 100 Hz tick counter of the interval timer. While installed it counts
// 100 ticks a second of the machine's running time; otherwise it stands
// still. The running time is moved on by the frontend's driver, which owns
// all time, so the counter reads no clock of its own; the count is worked
// out when read, so a read is always one consistent 32-bit value.
#pragma once

#include <chrono>
#include <cstdint>

namespace zorka::machine {

class TickCounter {
 public:
  using Duration = std::chrono::nanoseconds;

  // The machine's running time has moved on by `elapsed`.
  void advance(Duration elapsed) { now_ += elapsed; }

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
  bool installed_ = false;
  std::uint32_t base_ = 0;  // the count when counting last started
  Duration origin_{};       // the running time when counting last started
  Duration now_{};          // the running time
};

}  // namespace zorka::machine
