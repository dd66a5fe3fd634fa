// The checkpoint's checksums, in both versions of the recording format:
// "sum" must follow every part of the game and of the screen, "state" the
// game alone; version 1's values are the ones old recordings hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/recording/recording_checkpoint.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "support/game_keys.hpp"

namespace {

using namespace zorka;

struct WalkedGame {
  machine::Machine machine;
  headless::ScriptDriver driver{zorka::testing::kWalkKeys};
  GameRun run{machine, driver};
  WalkedGame() {
    machine.clock.seconds = 42;
    run.run();  // the keys run out in the maze
  }
};

TEST(RecordingCheckpoint, TheSumFollowsTheGameAndTheScreenAndTheStateTheGameAlone) {
  struct Change {
    const char* what;
    std::function<void(WalkedGame&)> apply;
    bool changes_state;
  };
  const Change changes[] = {
      {"a point of the player's", [](WalkedGame& g) { ++g.run.game.player.hp; }, true},
      {"an item owned", [](WalkedGame& g) { g.run.game.player.has_item[3] ^= 1; }, true},
      {"the monster", [](WalkedGame& g) { ++g.run.game.monster.agility; }, true},
      {"the first dungeon cell", [](WalkedGame& g) { g.run.game.dungeon[0][0] ^= 1; }, true},
      {"the last dungeon cell", [](WalkedGame& g) { g.run.game.dungeon.back().back() ^= 0x80; }, true},
      {"a character in the last cell", [](WalkedGame& g) { g.machine.output("\x1b[24;80Hq"); }, false},
      {"a colour", [](WalkedGame& g) { g.machine.output("\x1b[1;1H\x1b[31m "); }, false},
      {"the cursor", [](WalkedGame& g) { g.machine.output("\x1b[3;3H"); }, false},
      {"the cursor shown", [](WalkedGame& g) { g.machine.output("\x1b[>5l"); }, false},
  };
  for (const int version : {1, 2}) {
    WalkedGame before;
    const app::Checkpoint base = app::game_checkpoint(before.run.game, version);
    ASSERT_TRUE(base.sum && base.state);
    EXPECT_EQ(base.rng, before.run.game.lib.random_state());
    // The same game played again has the same checkpoint.
    WalkedGame again;
    EXPECT_EQ(app::game_checkpoint(again.run.game, version), base) << "version " << version;
    for (const Change& change : changes) {
      WalkedGame changed;
      change.apply(changed);
      const app::Checkpoint now = app::game_checkpoint(changed.run.game, version);
      EXPECT_NE(now.sum, base.sum) << change.what << ", version " << version;
      if (change.changes_state) {
        EXPECT_NE(now.state, base.state) << change.what << ", version " << version;
      } else {
        EXPECT_EQ(now.state, base.state) << change.what << ", version " << version;
      }
    }
  }
  // The two versions are two different checksums of the same game.
  WalkedGame game;
  EXPECT_NE(app::game_checkpoint(game.run.game, 1).sum, app::game_checkpoint(game.run.game, 2).sum);
  EXPECT_NE(app::game_checkpoint(game.run.game, 1).state, app::game_checkpoint(game.run.game, 2).state);
  EXPECT_EQ(app::game_checkpoint(game.run.game).sum, app::game_checkpoint(game.run.game, app::kRecordingVersion).sum);
}

}  // namespace
