// Played in English, the game sends the console nothing but ASCII: every
// text it prints comes from the English set, none is left in Shift-JIS.
// Whole games reach every screen: the guided player's won game, and games of
// the game's own keys in random order in many mazes, some ending in death.
// (Keys the player types are echoed as typed, so only the game's keys.)
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "support/game_keys.hpp"
#include "support/soak_bot.hpp"

namespace {

using namespace zorka;

struct EnglishGame {
  int status = -1;
  bool won = false;
  bool died = false;
  std::size_t bytes = 0;
  std::string first_high;  // where the first byte above 7Fh was, if any
};

EnglishGame play_in_english(std::uint8_t seed, const std::string& keys) {
  machine::Machine machine;
  machine.clock.seconds = seed;
  headless::ScriptDriver driver(keys);
  GameRun run(machine, driver, english_texts);
  EnglishGame game;
  std::string recent;  // the stream's last bytes, to show where a fault is
  machine.add_listener([&](std::string_view bytes) {
    for (const char c : bytes) {
      recent.push_back(c);
      if (static_cast<unsigned char>(c) > 0x7F && game.first_high.empty()) {
        game.first_high = "byte " + std::to_string(game.bytes) + " after '" + recent + "'";
      }
      ++game.bytes;
    }
    if (recent.size() > 60) recent.erase(0, recent.size() - 60);
    if (bytes.find(english_texts[TextId::VICTORY_ARRIVED]) != std::string_view::npos) game.won = true;
    if (bytes.find(english_texts[TextId::DEATH]) != std::string_view::npos) game.died = true;
  });
  game.status = run.run();
  return game;
}

TEST(EnglishStream, EveryByteOfAWonGameIsAscii) {
  // The guided player wins maze 0; its keys play the same game in English.
  machine::Machine machine;
  soak::GuidedDriver guide("");
  GameRun run(machine, guide);
  soak::Bot bot(run.game, machine.screen, 3);
  guide.attach(&bot, 8000);
  ASSERT_EQ(run.run(), kExitSuccess);
  const EnglishGame game = play_in_english(0, guide.produced());
  EXPECT_EQ(game.status, kExitSuccess);
  EXPECT_TRUE(game.won);
  EXPECT_GT(game.bytes, 100000U);
  EXPECT_EQ(game.first_high, "");
}

TEST(EnglishStream, EveryByteOfGamesInManyMazesIsAscii) {
  const std::string keys = zorka::testing::whole_game_keys();
  int deaths = 0;
  for (int seed = 0; seed < 256; seed += 4) {
    SCOPED_TRACE(seed);
    const EnglishGame game = play_in_english(static_cast<std::uint8_t>(seed), keys);
    EXPECT_EQ(game.first_high, "");
    deaths += game.died ? 1 : 0;
  }
  EXPECT_GT(deaths, 0);
}

}  // namespace
