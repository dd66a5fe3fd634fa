// Whole games from the title to an ending, played in-process by a small bot
// that reads the screen like a player, and the death game replayed through
// the real binary's headless mode from the keys the bot pressed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/run_game.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/files.hpp"
#include "support/run_binary.hpp"
#include "support/stream_text.hpp"
#include "text/sjis.hpp"

namespace {

using zorka::Game;
using zorka::operator""_sj;
using zorka::machine::Machine;
using zorka::machine::WaitFor;
using zorka::testing::collapse_polls;
using zorka::testing::contains;

bool starts_with(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// A player at the keyboard: decides each key from the screen it sees. The
// prompts get a tap of the key they name.
class BotDriver : public zorka::machine::Driver {
 public:
  using Policy = std::function<std::uint8_t(const Machine&)>;
  explicit BotDriver(Policy policy) : policy_(std::move(policy)) {}

  void sync(Machine& /*machine*/) override {}
  void wait(Machine& machine, WaitFor what) override {
    if (++waits_ > 200000) throw zorka::machine::InputEnded{3};  // a game that never ends
    switch (what) {
      case WaitFor::key: machine.keyboard.type(policy_(machine)); break;
      case WaitFor::key_matrix: {
        const bool space = contains(machine.screen.row_text(23), "スペースキー");
        machine.keyboard.tap(zorka::machine::scan_code_for(space ? ' ' : '\r'));
        break;
      }
      case WaitFor::clock_tick: ++machine.clock.seconds; break;
    }
  }
  void delay(Machine& /*machine*/, std::int32_t /*iterations*/) override {}

 private:
  Policy policy_;
  long waits_ = 0;
};

// Where the game is waiting for a key, read from the screen.
enum class Asking { abilities, exploration, battle, yes_no };

Asking asking(const Machine& m) {
  if (contains(m.screen.row_text(19), "拾いますか")) return Asking::yes_no;
  if (starts_with(m.screen.row_text(19), "1･attack")) return Asking::battle;
  if (starts_with(m.screen.row_text(21), " COMMAND ?")) return Asking::exploration;
  return Asking::abilities;
}

struct PlayedGame {
  int status = -1;
  std::string stream;  // every byte written to the console
  std::string keys;    // the key script: every byte the game took
  std::string screen;  // the final screen as text
  zorka::PlayerState player;
  bool cursor_visible = false;
  bool function_row_visible = false;
  int battles = 0;
};

// Plays one game from start-up to the farewell with the clock at `seed`.
// `choose` picks each key; it may also set up state directly.
PlayedGame play(int seed, const std::function<std::uint8_t(Game&, Asking)>& choose) {
  PlayedGame result;
  Machine machine;
  machine.clock.seconds = seed;
  Game* game_ptr = nullptr;
  BotDriver driver([&](const Machine& m) {
    const Asking now = asking(m);
    if (now == Asking::battle && contains(m.screen.row_text(18), "< COMMAND LIST >")) ++result.battles;
    return choose(*game_ptr, now);
  });
  zorka::GameRun run(machine, driver);
  game_ptr = &run.game;
  machine.add_listener([&](std::string_view bytes) { result.stream.append(bytes); });
  run.lib.on_key_taken = [&](std::uint8_t key) { result.keys.push_back(static_cast<char>(key)); };
  result.status = run.run();
  if (!run.ended()) ADD_FAILURE() << "the game did not end within the bot's patience";
  result.screen = machine.screen.text();
  result.player = run.game.player;
  result.cursor_visible = machine.screen.cursor_visible();
  result.function_row_visible = machine.screen.function_row_visible();
  return result;
}

// Ability digits for 知力 4, 体力 5, 時の運 4, with a refused first try.
std::uint8_t ability_key(int& typed) {
  constexpr std::string_view kDigits = "999x454";
  return static_cast<std::uint8_t>(kDigits[static_cast<std::size_t>(typed++) % kDigits.size()]);
}

void expect_farewell(const PlayedGame& g) {
  EXPECT_EQ(g.status, zorka::kExitSuccess);
  EXPECT_TRUE(starts_with(g.screen, "ばいばいき〜ん！\npresented by."));
  EXPECT_TRUE(g.cursor_visible);
  EXPECT_TRUE(g.function_row_visible);
  const std::string tail = "\x1b[>1l\x1b[>5l\x1b[m\x1b[37m";
  ASSERT_GE(g.stream.size(), tail.size());
  EXPECT_EQ(g.stream.substr(g.stream.size() - tail.size()), tail);
}

// A player who walks east and west and never fights back.
PlayedGame play_to_death(int seed) {
  int typed = 0;
  int steps = 0;
  return play(seed, [&](Game& /*game*/, Asking now) -> std::uint8_t {
    switch (now) {
      case Asking::abilities: return ability_key(typed);
      case Asking::yes_no: return 'n';
      case Asking::battle: return '6';  // pass
      case Asking::exploration: return (steps++ % 2 == 0) ? '6' : '4';
    }
    return ' ';
  });
}

// The console stream of the real binary's headless run of seed and keys.
std::string run_binary_headless(int seed, const std::string& keys, int& status) {
  const zorka::testing::TempDir dir;
  zorka::testing::write_file(dir.file("keys"), keys);
  const auto run = zorka::testing::run_zorka(
      {"--headless", "--seed", std::to_string(seed), "--keys", dir.file("keys"), "--stream", dir.file("stream")});
  status = run.status;
  return zorka::testing::slurp(dir.file("stream"));
}

}  // namespace

TEST(FullGame, FromTheTitleToTheDeathEnding) {
  for (const int seed : {0, 77, 200}) {
    const PlayedGame g = play_to_death(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_farewell(g);
    EXPECT_EQ(g.player.hp, 0);
    EXPECT_GT(g.battles, 0);
    EXPECT_TRUE(contains(g.stream, "あなたは、出口にたどりつく前に力つきて死にました。"_sj));
    EXPECT_TRUE(contains(g.stream, "が現れた！"_sj));
  }
}

TEST(FullGame, TheDeathGameReplaysByteForByteThroughTheBinary) {
  if (std::getenv("ZORKA_BINARY") == nullptr) GTEST_SKIP() << "ZORKA_BINARY is not set";
  const int seed = 77;
  const PlayedGame g = play_to_death(seed);
  int status = -1;
  const std::string stream = run_binary_headless(seed, g.keys, status);
  EXPECT_EQ(status, zorka::kExitSuccess);
  EXPECT_EQ(collapse_polls(stream), collapse_polls(g.stream));
}

// A restless player who presses any key, wanted or not, chosen by a small
// generator of its own: every command, refusals, stray keys, both answers.
PlayedGame play_restlessly(int seed) {
  int typed = 0;
  std::uint32_t state = static_cast<std::uint32_t>(seed) * 7919U + 1U;
  const auto pick = [&state](std::string_view keys) {
    state = state * 1103515245U + 12345U;
    return static_cast<std::uint8_t>(keys[(state >> 16) % keys.size()]);
  };
  return play(seed, [&](Game& /*game*/, Asking now) -> std::uint8_t {
    switch (now) {
      case Asking::abilities: return ability_key(typed);
      case Asking::yes_no: return pick("YyNnq");
      case Asking::battle: return pick("1234566669");
      case Asking::exploration: return pick("88224466PpUu5x");
    }
    return ' ';
  });
}

TEST(FullGame, RestlessGamesEndInTheFarewellAndReplayThroughTheBinary) {
  const bool have_binary = std::getenv("ZORKA_BINARY") != nullptr;
  for (const int seed : {3, 47, 128, 255}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const PlayedGame g = play_restlessly(seed);
    expect_farewell(g);
    if (!have_binary) continue;
    int status = -1;
    const std::string stream = run_binary_headless(seed, g.keys, status);
    EXPECT_EQ(status, zorka::kExitSuccess);
    EXPECT_EQ(collapse_polls(stream), collapse_polls(g.stream));
  }
}

TEST(FullGame, FromTheTitleToTheVictoryEnding) {
  int typed = 0;
  int prompts = 0;
  const PlayedGame g = play(5, [&](Game& game, Asking now) -> std::uint8_t {
    switch (now) {
      case Asking::abilities: return ability_key(typed);
      case Asking::yes_no: return 'n';
      case Asking::battle: return '1';
      case Asking::exploration:
        // A few real turns, then the state of a finished quest: level 8,
        // the charm and the uniform, one step north of the exit.
        if (++prompts < 4) return prompts % 2 == 0 ? '4' : '8';
        game.player.level = 8;
        game.player.has_item[zorka::ITEM_CHARM] = 1;
        game.player.armor = zorka::ARMOR_UNIFORM;
        game.player.pos_x = 28;
        game.player.pos_y = 27;
        return '2';
    }
    return ' ';
  });
  expect_farewell(g);
  EXPECT_EQ(g.player.level, 100);
  EXPECT_TRUE(contains(g.stream, "あなたはついに出口にたどりつきました。"_sj));
  EXPECT_TRUE(contains(g.stream, "聖アンナ女学園の制服"_sj));
}
