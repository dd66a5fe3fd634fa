// The game's numbers are 16-bit signed. Arithmetic is done in int (where it
// cannot overflow) and wrapped back to 16 bits explicitly, as the original
// machine's registers did.
#pragma once

#include <cstdint>

namespace zorka {

// Wraps an int into the 16-bit two's-complement range.
constexpr std::int16_t wrap16(int value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

}  // namespace zorka
