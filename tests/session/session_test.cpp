// Sessions against the headless game: the same keys give the same screens,
// bells and state at every wait; phases and outcomes follow the game; a
// session's recording replays; sessions survive being stopped half-way and
// being stepped from other threads.
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/recording/recording.hpp"
#include "app/recording/recording_file.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "support/files.hpp"
#include "support/run_binary.hpp"

namespace zorka::testing {
namespace {

namespace zs = session;

struct GameCase {
  const char* file;
  zs::Outcome outcome;
};

std::string data_file(const char* name) { return std::string(ZORKA_TEST_DATA) + "/" + name; }

// A headless run that, at each wait for a key, checks the session (given the
// same keys so far) against the headless machine and game, then gives the
// session the key the script gives next.
class LockstepDriver : public headless::ScriptDriver {
 public:
  // The game pointer is taken by reference because the game does not exist yet: GameRun needs this
  // driver for its own construction, and the test fills the pointer in afterwards. The base class
  // is initialised first and copies the keys before they are moved into `keys_`.
  LockstepDriver(std::string keys, zs::Session& session, const Game*& game)
      : ScriptDriver(keys), keys_(std::move(keys)), session_(session), game_(game) {}

  void wait(machine::Machine& machine, machine::WaitFor what) override {
    // Clock ticks are left out, since only waits for keys are matched with the session. `taken()`
    // is the index of the key that comes next, so the comparison must come before the step, and
    // the base class takes that same key only after it. Once the script is used up there is
    // nothing to give the session, and the base class alone handles the wait.
    if (what != machine::WaitFor::clock_tick && taken() < keys_.size()) {
      compare(machine, what);
      session_.step(static_cast<std::uint8_t>(keys_[taken()]));
    }
    ScriptDriver::wait(machine, what);
  }
  int waits = 0;

 private:
  void compare(const machine::Machine& machine, machine::WaitFor what) {
    ++waits;
    SCOPED_TRACE("at key " + std::to_string(taken()));
    // A failed assertion leaves only this function, not the run: the driver still steps the
    // session and goes on.
    ASSERT_FALSE(session_.ended());
    EXPECT_EQ(session_.waiting(), what == machine::WaitFor::key ? zs::Wait::read : zs::Wait::prompt);
    EXPECT_EQ(session_.screen_text(), machine.screen.text());
    // Compares the whole grid as raw memory, which needs both sides to store their cells row after
    // row, without gaps, in the same word layout.
    EXPECT_EQ(std::memcmp(session_.cells(), machine.screen.cells().cell_words()[0].data(),
                          sizeof(zs::CellWord) * zs::kColumns * zs::kRows),
              0);
    const zs::Cursor cursor = session_.cursor();
    EXPECT_EQ(cursor.column, machine.screen.cursor_column());
    EXPECT_EQ(cursor.row, machine.screen.cursor_row());
    EXPECT_EQ(cursor.visible, machine.screen.cursor_visible());
    // The session's count covers the bells since the previous wait, while the screen counts from
    // the start of the run. With 3 bells at the last wait and 5 now, the session must report 2.
    EXPECT_EQ(session_.bells(), machine.screen.bells() - bells_);
    bells_ = machine.screen.bells();
    const zs::Summary s = session_.summary();
    const PlayerState& p = game_->player;
    EXPECT_EQ(s.steps, taken());
    EXPECT_EQ(std::vector<int>({s.hp, s.hp_max, s.attack, s.defend, s.iq, s.level, s.exp, s.x, s.y, s.potions, s.weapon,
                                s.armor, s.doping, s.scouter, s.charm, s.monster, s.monster_hp}),
              std::vector<int>({p.hp, p.hp_max, p.attack, p.defend, p.iq, p.level, p.exp, p.pos_x, p.pos_y, p.potion,
                                p.weapon, p.armor, p.has_item[ITEM_DOPING] != 0, p.has_item[ITEM_SCOUTER] != 0,
                                p.has_item[ITEM_CHARM] != 0, game_->monster.kind, game_->monster.hp}));
  }

  std::string keys_;
  zs::Session& session_;
  const Game*& game_;
  std::uint64_t bells_ = 0;
};

class RecordedGames : public ::testing::TestWithParam<GameCase> {};

TEST_P(RecordedGames, SessionMatchesTheHeadlessGameAtEveryWaitAndEndsTheSameWay) {
  const app::Recording recording = app::load_recording(data_file(GetParam().file));
  const std::string keys = app::recorded_keys(recording);
  zs::Session session({.seed = recording.seed, .language = zs::Language::ja, .record_path = {}});

  machine::Machine machine;
  // The game's seed is the clock's seconds, so the clock must be set before the run starts for
  // both games to take the same course.
  machine.clock.seconds = recording.seed;
  const Game* game = nullptr;
  LockstepDriver driver(keys, session, game);
  GameRun run(machine, driver);
  // Has to be set before `run()`, because the driver reads the player and monster through this
  // pointer at the first wait for a key.
  game = &run.game;
  EXPECT_EQ(run.run(), 0);
  // One comparison for each key shows that no wait was passed over; without this a run that
  // compared nothing would also succeed.
  EXPECT_EQ(driver.waits, static_cast<int>(keys.size()));

  ASSERT_TRUE(session.ended());
  EXPECT_EQ(session.waiting(), zs::Wait::end);
  EXPECT_EQ(session.phase(), zs::Phase::ended);
  EXPECT_EQ(session.outcome(), GetParam().outcome);
  EXPECT_EQ(session.exit_status(), 0);
  EXPECT_EQ(session.screen_text(), machine.screen.text());
  EXPECT_EQ(session.keys_taken(), keys);
  EXPECT_THROW(session.step(' '), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Games, RecordedGames,
                         ::testing::Values(GameCase{"won_game.zrec", zs::Outcome::victory},
                                           GameCase{"death_game.zrec", zs::Outcome::death}));

TEST(Session, PhasesGoTitlePrologueMazeBattleEndedInOrder) {
  const app::Recording recording = app::load_recording(data_file("won_game.zrec"));
  zs::Session session({.seed = recording.seed, .language = zs::Language::ja, .record_path = {}});
  // Holds the phase at the start and then each change, never the same phase twice in a row. Title,
  // prologue, maze, a battle and the end make the minimum of five.
  std::vector<zs::Phase> seen{session.phase()};
  zs::Outcome outcome = session.outcome();
  for (const app::RecordedKey& key : recording.keys) {
    session.step(key.key);
    if (session.phase() != seen.back()) seen.push_back(session.phase());
    // The outcome is decided once and stays.
    if (outcome != zs::Outcome::none) {
      EXPECT_EQ(session.outcome(), outcome);
    }
    outcome = session.outcome();
  }
  ASSERT_GE(seen.size(), 5U);
  EXPECT_EQ(seen[0], zs::Phase::title);
  EXPECT_EQ(seen[1], zs::Phase::prologue);
  EXPECT_EQ(seen[2], zs::Phase::maze);
  EXPECT_EQ(seen.back(), zs::Phase::ended);
  // Looks at the phases between the first maze and the last entry: the game may go back and forth
  // between maze and battle there, but not return to title or prologue.
  for (std::size_t i = 3; i + 1 < seen.size(); ++i) {
    EXPECT_TRUE(seen[i] == zs::Phase::maze || seen[i] == zs::Phase::battle) << "phase " << zs::phase_name(seen[i]);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), zs::Phase::battle), seen.end());
}

TEST(Session, AWrongKeyAtAPromptLeavesItWaitingAndIsNotTaken) {
  // Abilities 4, 4, 5 and SPACE end the title; the prologue then waits for RETURN.
  zs::Session session({.seed = 7, .language = zs::Language::en, .record_path = {}});
  for (const char key : std::string("445 ")) session.step(static_cast<std::uint8_t>(key));
  ASSERT_EQ(session.phase(), zs::Phase::prologue);
  ASSERT_EQ(session.waiting(), zs::Wait::prompt);
  const std::string screen = session.screen_text();
  session.step(' ');
  EXPECT_EQ(session.waiting(), zs::Wait::prompt);
  EXPECT_EQ(session.screen_text(), screen);
  EXPECT_EQ(session.keys_taken(), "445 ");
  // The refused SPACE counts as a step although it is not among the keys taken: four keys, then
  // the space, make 5 steps and 4 keys.
  EXPECT_EQ(session.summary().steps, 5U);
  session.step('\r');
  EXPECT_EQ(session.keys_taken(), "445 \r");
  EXPECT_NE(session.screen_text(), screen);
}

TEST(Session, ARecordingOfASessionReplaysAndOneStoppedHalfWaySaysSo) {
  const TempDir dir;
  const app::Recording won = app::load_recording(data_file("won_game.zrec"));
  const std::string whole = dir.file("whole.zrec");
  const std::string half = dir.file("half.zrec");
  {
    zs::Session session({.seed = won.seed, .language = zs::Language::en, .record_path = whole});
    for (const app::RecordedKey& key : won.keys) session.step(key.key);
    // The session must be destroyed before its recording is read, hence the inner block; the same
    // holds for the half game below.
    ASSERT_TRUE(session.ended());
  }
  {
    zs::Session session({.seed = won.seed, .language = zs::Language::ja, .record_path = half});
    for (std::size_t i = 0; i < 100; ++i) session.step(won.keys[i].key);
  }  // stopped here: the game is unwound

  const app::Recording recorded = app::load_recording(whole);
  EXPECT_TRUE(recorded.ended);
  EXPECT_EQ(recorded.language, Language::en);
  // The won game's keys reach the end with English texts as well, so the language does not change
  // the course of the game.
  EXPECT_EQ(app::recorded_keys(recorded), app::recorded_keys(won));
  const app::Recording cut = app::load_recording(half);
  EXPECT_FALSE(cut.ended);
  EXPECT_EQ(cut.keys.size(), 100U);
  EXPECT_NE(slurp(half).find("interrupted"), std::string::npos);

  if (binary_path().empty()) GTEST_SKIP() << "ZORKA_BINARY is not set";
  EXPECT_EQ(run_zorka({"--headless", "--replay", whole}).status, 0);
  EXPECT_EQ(run_zorka({"--headless", "--replay", half}).status, 3);  // ran out before the end, as recorded

  // A recording never replaces a file.
  EXPECT_ANY_THROW(zs::Session({.seed = 1, .language = zs::Language::ja, .record_path = whole}));
}

TEST(Session, StepsFromOtherThreadsAndMovesKeepTheGame) {
  const app::Recording won = app::load_recording(data_file("won_game.zrec"));
  zs::Session alone({.seed = won.seed, .language = zs::Language::ja, .record_path = {}});
  zs::Session moved({.seed = won.seed, .language = zs::Language::ja, .record_path = {}});
  // Moved after construction, when the game is already under way and waiting for its first key;
  // the new owner must be able to carry on from there.
  zs::Session travelling = std::move(moved);
  for (std::size_t i = 0; i < won.keys.size(); ++i) {
    alone.step(won.keys[i].key);
    // Each key is given from a new thread, joined at once: the session changes threads but is
    // never stepped by two at the same time. The join also keeps the captured references valid.
    std::thread([&] { travelling.step(won.keys[i].key); }).join();
    if (i % 50 == 0) {
      ASSERT_EQ(travelling.screen_text(), alone.screen_text()) << "at key " << i;
    }
  }
  EXPECT_TRUE(travelling.ended());
  EXPECT_EQ(travelling.outcome(), zs::Outcome::victory);
}

TEST(Session, ManySessionsStoppedAtOnceLeaveNothingBehind) {
  // Run under the sanitizers: every fiber's frames are unwound.
  std::vector<zs::Session> games;
  for (int seed = 0; seed < 40; ++seed) {
    games.emplace_back(
        zs::Options{.seed = static_cast<std::uint8_t>(seed), .language = zs::Language::ja, .record_path = {}});
    // One key leaves each game waiting in the middle of the title, so the destructors meet 40
    // games with live frames.
    games.back().step('4');
  }
  for (const zs::Session& game : games) EXPECT_EQ(game.phase(), zs::Phase::title);
}

}  // namespace
}  // namespace zorka::testing
