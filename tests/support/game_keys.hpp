// Key scripts the tests share.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace zorka::testing {

// A key script that plays a whole game: abilities 0, 4, 9, the prologue, then
// moves, fight commands and answers in a fixed random order until the end.
inline std::string whole_game_keys() {
  std::string keys = "049 \r\r";
  std::minstd_rand random(2024);
  constexpr std::string_view choice = "2468 1\rny";
  for (int i = 0; i < 20000; ++i) keys += choice[random() % choice.size()];
  return keys;
}

// Abilities 4, 4, 5, SPACE, the prologue's two RETURNs, then a walk: a game
// cut off a few turns in.
inline const std::string kWalkKeys = "445 \r\r6666222244448888663322";

}  // namespace zorka::testing
