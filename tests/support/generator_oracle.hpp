// The game's random generator written out again for the tests, as an
// oracle: x = x * 214013 + 2531011, a draw is (x >> 16) & 7FFFh, roll(n) is
// draw % n + 1, and -1 without a draw for n < 1. Used to pick seeds that
// produce a case and to check the draws an operation made.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace zorka::testing {

struct GeneratorOracle {
  static constexpr std::uint32_t kMultiplier = 214013U;
  static constexpr std::uint32_t kIncrement = 2531011U;

  std::uint32_t x;

  // The state after one draw from `state`, and the one before it.
  static constexpr std::uint32_t next(std::uint32_t state) { return state * kMultiplier + kIncrement; }
  static constexpr std::uint32_t previous(std::uint32_t state) {
    // The multiplier's inverse modulo 2^32, by Newton's iteration.
    std::uint32_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2U - kMultiplier * inverse;
    return (state - kIncrement) * inverse;
  }

  std::int16_t roll(int n) {
    if (n < 1) return -1;
    x = next(x);
    return static_cast<std::int16_t>(static_cast<int>((x >> 16) & 0x7FFF) % n + 1);
  }
};

// The first seed whose draws satisfy `wanted` (called with a fresh oracle).
template <class Predicate>
std::uint32_t find_seed(Predicate wanted) {
  for (std::uint32_t seed = 0; seed < 16'000'000; ++seed) {
    GeneratorOracle draws{seed};
    if (wanted(draws)) return seed;
  }
  throw std::runtime_error("no seed gives the wanted draws");
}

// The generator's state after `count` draws from `seed`.
inline std::uint32_t state_after(std::uint32_t seed, int count) {
  GeneratorOracle draws{seed};
  for (int i = 0; i < count; ++i) draws.roll(1);
  return draws.x;
}

}  // namespace zorka::testing
