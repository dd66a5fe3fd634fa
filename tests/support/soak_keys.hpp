// Random key scripts for the soak run: mostly the game's own keys, weighted
// differently from game to game, mixed with junk and with runs of one key
// (a held key or a paste).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace zorka::soak {

inline std::string random_script(std::uint64_t number, std::size_t max_keys) {
  std::mt19937_64 rng(number * 0x9E3779B97F4A7C15ULL + 1);
  const auto below = [&rng](std::uint64_t n) { return static_cast<std::size_t>(rng() % n); };

  // Length: a fifth of the scripts are short, the rest run long.
  const std::size_t length = below(5) == 0 ? 1 + below(std::min<std::size_t>(max_keys, 200))
                                           : max_keys / 2 + below(max_keys - max_keys / 2 + 1);

  static constexpr std::array<const char*, 11> kClasses = {
      "8246",        // directions
      "62",          // east and south, toward the exit
      "123456",      // battle commands
      "PUpu",        // potion and scouter
      "YNyn",        // the pick-up question
      " ",           // SPACE
      "\r\n",        // RETURN
      "0123456789",  // ability digits
      "\x1b",        // ESC
      "",            // a Shift-JIS lead byte
      "",            // any byte
  };
  std::array<std::uint32_t, kClasses.size()> weight = {30, 10, 15, 3, 5, 15, 8, 5, 2, 2, 3};
  for (auto& w : weight) w = w * (1 + static_cast<std::uint32_t>(below(4)));  // each game its own mix
  std::uint32_t total = 0;
  for (const auto w : weight) total += w;

  const auto pick = [&]() -> char {
    std::uint32_t r = static_cast<std::uint32_t>(below(total));
    std::size_t c = 0;
    while (r >= weight[c]) r -= weight[c++];
    const std::string_view keys = kClasses[c];
    if (c == 9) {
      const std::size_t lead = below(31 + 29);
      return static_cast<char>(lead < 31 ? 0x81 + lead : 0xE0 + (lead - 31));
    }
    if (c == 10) return static_cast<char>(below(256));
    return keys[below(keys.size())];
  };

  std::string script;
  script.reserve(length);
  while (script.size() < length) {
    const char key = pick();
    const std::size_t run = below(40) == 0 ? 2 + below(40) : 1;
    for (std::size_t i = 0; i < run && script.size() < length; ++i) script.push_back(key);
  }
  return script;
}

}  // namespace zorka::soak
