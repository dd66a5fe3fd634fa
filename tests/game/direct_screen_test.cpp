// The console operations change the screen's cells directly, and make the
// stream's bytes only for someone who takes them. A whole game played with
// and without a stream listener must show the same screen at every wait,
// and the screen of the run with the stream must be the one its bytes make.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "support/reference_screen.hpp"
#include "support/soak_bot.hpp"

namespace {

using namespace zorka;

// Everything the screen shows, and what its next write depends on.
struct Snapshot {
  std::vector<machine::Cell> cells;
  int cursor_column = 0;
  int cursor_row = 0;
  bool cursor_visible = false;
  bool function_row_visible = false;
  machine::Attribute attribute;
  std::uint64_t bells = 0;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

template <class Screen>
Snapshot snapshot(const Screen& screen) {
  Snapshot s;
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) s.cells.push_back(screen.at(column, row));
  }
  s.cursor_column = screen.cursor_column();
  s.cursor_row = screen.cursor_row();
  s.cursor_visible = screen.cursor_visible();
  s.function_row_visible = screen.function_row_visible();
  s.attribute = screen.attribute();
  s.bells = screen.bells();
  return s;
}

// Takes a snapshot of the screen at every wait; with a reference, checks
// first that the screen is what the stream so far makes of a screen.
class WatchingDriver : public headless::ScriptDriver {
 public:
  WatchingDriver(std::string keys, const checks::ReferenceScreen* reference)
      : ScriptDriver(std::move(keys)), reference_(reference) {}
  std::vector<Snapshot> seen;
  int disagreements = 0;
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    seen.push_back(snapshot(machine.screen));
    if (reference_ != nullptr && !(snapshot(*reference_) == seen.back())) ++disagreements;
    ScriptDriver::wait(machine, what);
  }

 private:
  const checks::ReferenceScreen* reference_;
};

std::string won_game_keys() {
  machine::Machine machine;
  soak::GuidedDriver driver("");
  GameRun run(machine, driver);
  soak::Bot bot(run.game, machine.screen, 3);
  driver.attach(&bot, 8000);
  EXPECT_EQ(run.run(), kExitSuccess);
  return driver.produced();
}

TEST(DirectScreen, AGameShowsTheSameScreenWithAndWithoutTheStreamAtEveryWait) {
  const std::string keys = won_game_keys();
  // Random keys, junk among them, reach screens and prompts a winner never sees.
  constexpr std::string_view kJunkKeys = "12346789 \r\nxq\x1b\x7f\x82";
  std::string junk;
  for (std::size_t i = 0; i < 3000; ++i) junk.push_back(kJunkKeys[(i * 7919) % kJunkKeys.size()]);
  for (const std::string& script : {keys, junk}) {
    machine::Machine streamed;
    checks::ReferenceScreen reference;
    std::size_t stream_size = 0;
    streamed.add_listener([&](std::string_view bytes) {
      reference.write(bytes);
      stream_size += bytes.size();
    });
    WatchingDriver with_stream(script, &reference);
    const int streamed_status = run_game(streamed, with_stream);

    machine::Machine plain;
    ASSERT_FALSE(plain.streaming());
    WatchingDriver without_stream(script, nullptr);
    const int plain_status = run_game(plain, without_stream);

    EXPECT_EQ(streamed_status, plain_status);
    EXPECT_GT(stream_size, 10000U);
    EXPECT_EQ(with_stream.disagreements, 0);
    ASSERT_EQ(with_stream.seen.size(), without_stream.seen.size());
    EXPECT_GT(with_stream.seen.size(), 100U);
    for (std::size_t i = 0; i < with_stream.seen.size(); ++i) {
      ASSERT_TRUE(with_stream.seen[i] == without_stream.seen[i]) << "wait " << i;
    }
    EXPECT_TRUE(snapshot(streamed.screen) == snapshot(plain.screen));
    EXPECT_TRUE(snapshot(reference) == snapshot(plain.screen));
  }
}

TEST(DirectScreen, ABlindGameEndsAsTheGameWithItsScreenDoesAndShowsNothing) {
  const std::string keys = won_game_keys();
  machine::Machine seen;
  headless::ScriptDriver seen_keys(keys);
  GameRun seen_run(seen, seen_keys);
  const int seen_status = seen_run.run();

  machine::Machine blind;
  blind.blind = true;
  std::size_t stream_size = 0;
  blind.add_listener([&](std::string_view bytes) { stream_size += bytes.size(); });
  headless::ScriptDriver blind_keys(keys);
  GameRun blind_run(blind, blind_keys);
  EXPECT_EQ(blind_run.run(), seen_status);
  EXPECT_EQ(blind_run.game.player.level, seen_run.game.player.level);
  EXPECT_EQ(blind_run.game.lib.random_state(), seen_run.game.lib.random_state());
  EXPECT_EQ(stream_size, 0U);
  EXPECT_TRUE(snapshot(blind.screen) == snapshot(machine::TextScreen{}));
}

}  // namespace
