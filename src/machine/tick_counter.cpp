#include "machine/tick_counter.hpp"

namespace zorka::machine {
namespace {
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 100>>;
}  // namespace

void TickCounter::install() {
  if (installed_) {
    return;
  }
  installed_ = true;
  origin_ = now_;
}

void TickCounter::remove() {
  if (!installed_) {
    return;
  }
  base_ = read();
  installed_ = false;
}

void TickCounter::reset() {
  base_ = 0;
  origin_ = now_;
}

std::uint32_t TickCounter::read() const {
  if (!installed_) {
    return base_;
  }
  const auto elapsed = std::chrono::floor<Ticks>(now_ - origin_).count();
  // Time never runs backwards here, but a count stays sound if it did.
  const auto ticks = elapsed > 0 ? static_cast<std::uint64_t>(elapsed) : 0U;
  return static_cast<std::uint32_t>(base_ + ticks);  // unsigned: wraps modulo 2^32
}

}  // namespace zorka::machine
