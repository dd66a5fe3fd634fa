// The random generator: a 32-bit linear congruential generator, seeded from
// the low 8 bits of the seconds clock, so there are 256 games.
#include "platform/library.hpp"

namespace zorka::platform {

void Library::seed_random() {
  driver_.sync(machine_);
  random_state_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(machine_.clock.seconds) & 0xFF);
}

std::int16_t Library::roll(std::int16_t n) {
  if (n <= 0) return -1;
  random_state_ = random_state_ * 214013U + 2531011U;
  const auto draw = static_cast<int>((random_state_ >> 16) & 0x7FFF);
  return static_cast<std::int16_t>(draw % n + 1);
}

}  // namespace zorka::platform
