#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle_fixture.hpp"

using namespace zorka::testing;
using zorka::operator""_sj;

namespace {

const std::string kCommandList =
    "1\xa5"
    "attack   2\xa5"
    "fire_magic  3\xa5"
    "ice_magic   4\xa5"
    "drink potion  5\xa5"
    "escape  6\xa5"
    "pass";

std::string command_prompt() { return kShowCursor + at(0, 20) + " COMMAND ?" + kHideCursor; }

struct Round {
  int invalid_keys;  // keys refused before the command
  int command;
};

// The stream a battle should write, assembled from its steps run one by one
// on a twin game that holds the same state and seed; the twin gets only the
// keys its prompts take.
std::string twin_battle(GameHarness& twin, const std::vector<Round>& rounds) {
  zorka::Game& g = twin.game;
  std::string out = std::string(5, '\a') + clear_from_18() + at(0, 18) + std::string(g.monster.name) + kPlainWhite +
                    text("が現れた！"_sj) + space_prompt();
  std::int16_t count = 0;
  for (const Round& round : rounds) {
    out += twin.capture([&] { g.draw_status_panel(); });
    out += twin.capture([&] { g.draw_notice_panel(); });
    out += clear_from_18() + at(0, 18) + "< COMMAND LIST >" + at(0, 19) + kCommandList;
    for (int k = 0; k <= round.invalid_keys; ++k) out += command_prompt();
    ++count;
    out += twin.capture([&] { g.player_action(round.command); });
    out += twin.capture([&] { g.monster_action(); });
    out += twin.capture([&] { g.draw_status_panel(); });
    if (g.player.hp < 1 || g.monster.hp < 1) break;
  }
  if (g.monster.hp < 1) out += twin.capture([&] { g.battle_victory(count); });
  return out;
}

void strong_player_meets_kind_6(GameHarness& h) {
  // Kind 6 has agility 0, so every attack hits; attack 300 at level 10 deals
  // the cap of 200, more than its 100 hp. Its own spells are capped at 42 and
  // 54, below the player's 100 hp, and 3 experience points do not reach level 11.
  ready_player(h, 10);
  h.game.player.attack = 300;
  h.game.player.potion = 1;
  meet(h, 6);
}

// A game and its twin, both at the same battle with the generator at `seed`.
void ready_twins(GameHarness& h, GameHarness& twin, std::uint32_t seed) {
  for (GameHarness* g : {&h, &twin}) {
    strong_player_meets_kind_6(*g);
    g->seed(seed);
  }
}

}  // namespace

TEST(RunBattle, TheCommandListTakesColumns0To70OfRow19) {
  GameHarness h;
  strong_player_meets_kind_6(h);
  h.seed(0);
  h.keys(" ");  // past the announcement, then the command read finds no key
  EXPECT_THROW(h.game.run_battle(), zorka::machine::InputEnded);
  const std::string row = h.row(19);
  EXPECT_EQ(row, "1･attack   2･fire_magic  3･ice_magic   4･drink potion  5･escape  6･pass");
  // Every character half-width: one column each.
  const auto columns = std::count_if(row.begin(), row.end(), [](char c) { return (c & 0xC0) != 0x80; });
  EXPECT_EQ(columns, 71);
}

TEST(RunBattle, FirstCommandWinsAfterRefusedKeys) {
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(seed);
    GameHarness h;
    GameHarness twin;
    ready_twins(h, twin, seed);
    h.keys(
        " x7\xb1"
        "0"
        "1\r\r");  // refused: x, 7, a byte above 80h, 0
    twin.keys("\r\r");
    h.game.run_battle();
    EXPECT_EQ(h.take_stream(), twin_battle(twin, {{4, 1}}));
    EXPECT_EQ(h.game.monster.kind, 0);
    EXPECT_EQ(h.game.player.exp, twin.game.player.exp);
    EXPECT_GE(h.game.player.exp, 1);
    EXPECT_LE(h.game.player.exp, 2) << "one round gives roll(2)";
    EXPECT_EQ(h.lib.random_state(), twin.lib.random_state());
  }
}

TEST(RunBattle, MonsterActsBetweenRoundsAndTheCountReachesTheVictory) {
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(seed);
    GameHarness h;
    GameHarness twin;
    ready_twins(h, twin, seed);
    h.keys(" 6\r 4\r 1\r\r");  // pass, drink, attack
    twin.keys("\r \r \r\r");
    h.game.run_battle();
    EXPECT_EQ(h.take_stream(), twin_battle(twin, {{0, 6}, {0, 4}, {0, 1}}));
    EXPECT_EQ(h.game.monster.kind, 0);
    EXPECT_EQ(h.game.player.exp, twin.game.player.exp);
    EXPECT_EQ(h.game.player.potion, twin.game.player.potion);
    EXPECT_EQ(h.lib.random_state(), twin.lib.random_state());
  }
}

TEST(RunBattle, PlayerFallingEndsTheFightWithTheMonsterStillThere) {
  // Kind 3's attack: roll(128) against roll(1 + 4 + 4); any hit takes the last hp.
  const std::uint32_t seed = find_seed([](GeneratorOracle& d) { return d.roll(4) == 1 && d.roll(128) > d.roll(9); });
  GameHarness h;
  GameHarness twin;
  for (GameHarness* g : {&h, &twin}) {
    ready_player(*g, 1);
    g->game.player.hp = 1;
    meet(*g, 3);
    g->seed(seed);
  }
  h.keys(" 6\r ");
  twin.keys("\r ");
  h.game.run_battle();
  EXPECT_EQ(h.take_stream(), twin_battle(twin, {{0, 6}}));
  EXPECT_EQ(h.game.player.hp, 0);
  EXPECT_EQ(h.game.monster.kind, 3);
  EXPECT_EQ(h.game.monster.hp, 10);
}

TEST(RunBattle, EscapeEndsTheFightWithoutReward) {
  // Kind 3 from level 20 has agility and magic 0: every escape succeeds.
  GameHarness h;
  ready_player(h, 20);
  h.game.player.exp = 5;
  meet(h, 3);
  h.game.monster.magic = 0;
  h.seed(7);
  h.keys(" 5\r");
  h.game.run_battle();
  const std::string stream = h.take_stream();
  EXPECT_NE(stream.find(std::string("戦いを回避することに成功した。"_sj)), std::string::npos);
  // The return prompt is followed only by the clears and the status panel: no space prompt.
  EXPECT_EQ(stream.find(std::string("スペースキー"_sj), stream.find(std::string("COMMAND ?"))), std::string::npos);
  EXPECT_EQ(h.game.monster.kind, 0);
  EXPECT_EQ(h.game.player.exp, 5);
  EXPECT_EQ(h.lib.random_state(), state_after(7, 1));
}

TEST(RunBattle, NothingForADeadPlayerOrAFinishedGame) {
  for (const bool dead : {true, false}) {
    GameHarness h;
    ready_player(h, dead ? 5 : 100);
    if (dead) h.game.player.hp = 0;
    meet(h, 1);
    h.seed(3);
    h.game.run_battle();  // no keys queued: any read would end the script
    EXPECT_TRUE(h.take_stream().empty());
    EXPECT_EQ(h.lib.random_state(), 3U);
    EXPECT_EQ(h.game.monster.kind, 1);
  }
}
