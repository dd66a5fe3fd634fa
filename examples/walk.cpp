// A bot in C++: plays one maze with the same simple rules as the session
// benchmark's walker (random steps, yes to every find, attack in a fight,
// SPACE and RETURN in turn at prompts) and says how the game ended.
//
//   build/zorka_walk [MAZE] [RECORDING]
//
// With RECORDING, the game is recorded there (a new file);
// `zorka --replay RECORDING` plays it back.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#include "session/session.hpp"

int main(int argc, char** argv) try {
  namespace zs = zorka::session;
  const int maze = argc > 1 ? std::atoi(argv[1]) : 0;
  if (maze < 0 || maze > 255) {
    std::fprintf(stderr, "zorka_walk: the maze is 0..255\n");
    return 2;
  }
  zs::Session game({.seed = static_cast<std::uint8_t>(maze),
                    .language = zs::Language::en,
                    .record_path = argc > 2 ? std::string(argv[2]) : std::string()});
  std::minstd_rand random(static_cast<unsigned>(maze));
  const std::string digits = "445";  // the title's abilities: they must sum to 13
  std::size_t digit = 0;
  bool space_next = true;
  while (!game.ended() && game.summary().steps < 100000) {
    std::uint8_t key = 0;
    if (game.waiting() == zs::Wait::prompt) {
      key = space_next ? ' ' : '\r';  // a prompt takes only its own key
      space_next = !space_next;
    } else if (game.phase() == zs::Phase::title) {
      key = static_cast<std::uint8_t>(digits[digit++ % digits.size()]);
    } else if (game.phase() == zs::Phase::battle) {
      key = '1';
    } else {
      key = static_cast<std::uint8_t>("8246Y"[random() % 5]);
    }
    game.step(key);
  }
  const zs::Summary s = game.summary();
  std::string armor = game.armor_name();
  armor.erase(armor.find_last_not_of(' ') + 1);  // the game pads its names
  std::printf("maze %d: %s after %llu steps, level %d, %s\n", maze, std::string(zs::outcome_name(s.outcome)).c_str(),
              static_cast<unsigned long long>(s.steps), s.level, armor.c_str());
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "zorka_walk: %s\n", error.what());
  return 2;
}
