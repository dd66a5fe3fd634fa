#include "machine/tick_counter.hpp"

namespace zorka::machine {
namespace {
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 100>>;
}  // namespace

void TickCounter::set_time_source(TimeSource source) {
  // Carry the count over, so a change of clock is not seen as a jump.
  const std::uint32_t count = read();
  source_ = std::move(source);
  base_ = count;
  origin_ = now();
}

TickCounter::TimePoint TickCounter::now() const { return source_ ? source_() : std::chrono::steady_clock::now(); }

void TickCounter::install() {
  if (installed_) {
    return;
  }
  installed_ = true;
  origin_ = now();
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
  origin_ = now();
}

std::uint32_t TickCounter::read() const {
  if (!installed_) {
    return base_;
  }
  const auto elapsed = std::chrono::floor<Ticks>(now() - origin_).count();
  // A clock that went backwards (a replaced source) counts as no time.
  const auto ticks = elapsed > 0 ? static_cast<std::uint64_t>(elapsed) : 0U;
  return static_cast<std::uint32_t>(base_ + ticks);  // unsigned: wraps modulo 2^32
}

}  // namespace zorka::machine
