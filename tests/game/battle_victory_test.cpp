/*
 * Checks what battle_victory does once a fight is over: the reward lines, experience, potion
 * finds, level rises and the number of random draws. The tests ready a player, meet a monster, set
 * its hit points to 0 and queue keys where prompts will read them. Where a roll matters, find_seed
 * looks for a seed whose draws, tried on a GeneratorOracle, come out as wanted, and the harness
 * starts from it. Comparing with state_after then catches a draw too many or too few, which would
 * shift all later rolls.
 */
#include <gtest/gtest.h>

#include "game/battle_fixture.hpp"

using namespace zorka::testing;
using zorka::operator""_sj;

namespace {

// Gives the full output of a win without a level rise. The last clear follows the prompt, so the
// reward lines stay until the key is read.
std::string defeat_lines(std::string_view name, int gained, bool potion) {
  std::string out = clear_from_18() + at(0, 18) + text("%sを倒した！！"_sj, name) + at(0, 20) +
                    text("%dの経験値を手にいれた。"_sj, gained);
  if (potion) out += at(0, 21) + text("ＰＯＴＩＯＮを１つ見つけた。もらっておこう。"_sj);
  return out + return_prompt() + clear_from_18();
}

struct Case {
  const char* what;
  int kind;
  int rounds;
  int level;
  int exp;
  int potion;
  std::function<bool(GeneratorOracle&)> draws_wanted;
  int gained;
  bool found;
  int exp_after;
  // The potion roll is made even when its result cannot matter (10 carried, or level 1 with none),
  // so it still counts here.
  int draws_made;
};

}  // namespace

TEST(BattleVictory, ExperienceAndPotionFinds) {
  // Rolls must come in the game's order, experience before potion. An exp_reach of 0 skips the
  // experience roll, which makes roll(7) the first draw.
  const auto draws = [](int exp_reach, int exp_roll, bool potion_roll_is_two) {
    return [=](GeneratorOracle& d) {
      return (exp_reach == 0 || d.roll(exp_reach) == exp_roll) && (d.roll(7) == 2) == potion_roll_is_two;
    };
  };
  // Except for the boss, the experience roll reaches to rounds + 1: 40 rounds give roll(41), and
  // 32767 + 1 wraps in 16 bits to -32768, which takes no draw. Below level 40 the new total stays
  // under 3 x level (23 against 30 at level 10), so no level-up prompt needs a second key.
  const Case cases[] = {
      {"first-round win: roll(2) = 2; no find at level 3", 1, 1, 3, 0, 1, draws(2, 2, false), 2, false, 2, 2},
      {"roll(41) = 35 capped at 20", 4, 40, 10, 3, 1, draws(41, 35, false), 20, false, 23, 2},
      {"the boss gives 50 without a draw", 10, 7, 20, 0, 1, draws(0, 0, false), 50, false, 50, 1},
      {"roll(7) = 2 finds a potion below 10", 1, 1, 6, 0, 9, draws(2, 1, true), 1, true, 1, 2},
      {"none found when 10 are carried", 1, 1, 6, 0, 10, draws(2, 1, true), 1, false, 1, 2},
      {"level 1 with none always finds one", 1, 1, 1, 0, 0, draws(2, 1, false), 1, true, 1, 2},
      {"level 2 with none only on a 2", 1, 1, 2, 0, 0, draws(2, 1, false), 1, false, 1, 2},
      {"exp stops at 30000 (level 40 rises no more)", 9, 30, 40, 29990, 1, draws(31, 20, false), 20, false, 30000, 2},
      {"a round count of 32767 wraps: roll(-32768) is -1", 1, 32767, 5, 4, 1, draws(0, 0, false), -1, false, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    ready_player(h, c.level);
    h.game.player.exp = static_cast<std::int16_t>(c.exp);
    h.game.player.potion = static_cast<std::int16_t>(c.potion);
    meet(h, c.kind);
    h.game.monster.hp = 0;
    const std::uint32_t seed = find_seed(c.draws_wanted);
    h.seed(seed);
    h.keys("\r");
    h.game.battle_victory(static_cast<std::int16_t>(c.rounds));
    EXPECT_EQ(h.take_stream(), defeat_lines(h.game.monster.name, c.gained, c.found));
    EXPECT_EQ(h.game.player.exp, c.exp_after);
    EXPECT_EQ(h.game.player.potion, c.potion + (c.found ? 1 : 0));
    EXPECT_EQ(h.game.player.level, c.level);
    EXPECT_EQ(h.game.monster.kind, 0);
    EXPECT_EQ(h.lib.random_state(), state_after(seed, c.draws_made));
  }
}

TEST(BattleVictory, EscapeOnlyClearsTheMonster) {
  // Zero magic marks an escape; kind 3 beaten from level 20 (magic 0) counts as one too.
  for (const int kind : {5, 3}) {
    GameHarness h;
    ready_player(h, 20);
    h.game.player.exp = 10;
    meet(h, kind);
    h.game.monster.hp = 0;
    h.game.monster.magic = 0;
    h.seed(42);
    // No key is queued because an escape shows no prompt, and the state must still be 42 because
    // it draws nothing.
    h.game.battle_victory(3);
    EXPECT_EQ(h.take_stream(), clear_from_18());
    EXPECT_EQ(h.game.monster.kind, 0);
    EXPECT_EQ(h.game.player.exp, 10);
    EXPECT_EQ(h.lib.random_state(), 42U);
  }
}

TEST(BattleVictory, OneLevelAtMostWithNewHpAbilitiesAndDerivedValues) {
  // Level 8 with 23 points beats the boss: 73 points, 24 needed, so level 9
  // with 49 left, although level 9 would need only 27.
  const std::uint32_t seed = find_seed([](GeneratorOracle& d) {
    // The order is potion, hit points, intellect, stamina, fortune; the boss's 50 points take no
    // draw. The last three rolls differ, so a swap between abilities would show: 1, 2 and 5 end as
    // 5, 6 and 9.
    return d.roll(7) != 2 && d.roll(8) == 3 && d.roll(5) == 1 && d.roll(5) == 2 && d.roll(5) == 5;
  });
  GameHarness h;
  ready_player(h, 8);
  auto& p = h.game.player;
  p.exp = 23;
  p.hp = 5;
  p.weapon = 2;  // 256
  p.armor = 4;   // -64
  meet(h, 10);
  h.game.monster.hp = 0;
  h.seed(seed);
  h.keys("\r ");
  h.game.battle_victory(12);
  EXPECT_EQ(p.level, 9);
  EXPECT_EQ(p.exp, 49);
  EXPECT_EQ(p.hp_max, 3 + 15 * 9 + 25);
  EXPECT_EQ(p.hp, p.hp_max);
  EXPECT_EQ(p.intellect, 5);
  EXPECT_EQ(p.stamina, 6);
  EXPECT_EQ(p.fortune, 9);
  EXPECT_EQ(p.attack, 256 + 6);
  EXPECT_EQ(p.defend, -64 + 6);
  EXPECT_EQ(p.iq, 2 * 5 + 9);
  EXPECT_EQ(h.lib.random_state(), state_after(seed, 5));
  const std::string stream = h.take_stream();
  // Drawn after the call, so it matches only if the level-up drew its panel with the new values
  // already in place.
  const std::string panel = h.capture([&] { h.game.draw_status_panel(); });
  EXPECT_EQ(stream, defeat_lines(h.game.monster.name, 50, false) + std::string(10, '\a') + at(0, 20) +
                        text("あなたはレベルアップした！！"_sj) + panel + space_prompt());
}

TEST(BattleVictory, LevelUpThresholdAndLimits) {
  struct Limit {
    int level, exp, roll8;
    int level_after, hp_max_after;
  };
  const Limit limits[] = {
      {1, 1, 1, 1, 100},      // 1 + roll(2) = 1 + 1 = 2, below 3: no rise
      {1, 2, 8, 2, 63},       // 2 + 1 = 3 reaches 3 x 1: 8 + 30 + 25
      {37, 110, 1, 38, 596},  // 1 + 570 + 25
      {37, 110, 8, 38, 600},  // 603 capped
      {38, 113, 1, 39, 600},  // 611 capped
      {40, 500, 1, 40, 100},  // no rise beyond 40
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.level);
    const std::uint32_t seed =
        find_seed([&](GeneratorOracle& d) { return d.roll(2) == 1 && d.roll(7) != 2 && d.roll(8) == l.roll8; });
    GameHarness h;
    ready_player(h, l.level);
    h.game.player.exp = static_cast<std::int16_t>(l.exp);
    h.game.player.potion = 1;
    meet(h, 1);
    h.game.monster.hp = 0;
    h.seed(seed);
    h.keys("\r ");
    h.game.battle_victory(1);
    EXPECT_EQ(h.game.player.level, l.level_after);
    EXPECT_EQ(h.game.player.hp_max, l.hp_max_after);
    if (l.level_after > l.level) {
      // The rising rows land exactly on the threshold and keep 0 points: 110 + 1 - 3 x 37 = 0.
      EXPECT_EQ(h.game.player.exp, l.exp + 1 - 3 * l.level);
      EXPECT_EQ(h.game.player.hp, l.hp_max_after);
    } else {
      EXPECT_EQ(h.game.player.exp, l.exp + 1);
      // Without a rise the draws stop after experience and potion; the roll(8) that the seed
      // search asked for is never made.
      EXPECT_EQ(h.lib.random_state(), state_after(seed, 2));
    }
  }
}
