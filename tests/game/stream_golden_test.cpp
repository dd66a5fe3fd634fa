// Whole games whose console stream and screens are pinned byte for byte: a
// won game (the guided player in maze 0) and a long game of random keys with
// junk among them. The stream's digest and length, the final screen, and a
// digest of the screen at every moment the game waited, must stay exactly
// as they are: any change to the output path that alters a single byte or a
// single cell anywhere shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/soak_bot.hpp"
#include "support/soak_keys.hpp"

namespace {

using namespace zorka;

// FNV-1a, 64 bits.
struct Digest {
  std::uint64_t value = 14695981039346656037ULL;
  void bytes(const void* data, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ b[i]) * 1099511628211ULL;
  }
  void number(std::int64_t n) { bytes(&n, sizeof n); }
};

std::uint64_t screen_digest(const machine::TextScreen& screen) {
  Digest d;
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const machine::Cell& c = screen.at(column, row);
      const unsigned char cell[5] = {c.first, c.second, static_cast<unsigned char>(c.part), c.attr.color,
                                     static_cast<unsigned char>(c.attr.mode)};
      d.bytes(cell, sizeof cell);
    }
  }
  d.number(screen.cursor_column());
  d.number(screen.cursor_row());
  d.number(screen.cursor_visible() ? 1 : 0);
  d.number(screen.function_row_visible() ? 1 : 0);
  d.number(screen.attribute().color);
  d.number(static_cast<int>(screen.attribute().mode));
  d.number(static_cast<std::int64_t>(screen.bells()));
  return d.value;
}

// The key-script driver, taking a digest of the screen each time the game waits.
class LookingDriver : public headless::ScriptDriver {
 public:
  using ScriptDriver::ScriptDriver;
  Digest screens;
  int waits = 0;
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    screens.number(static_cast<std::int64_t>(screen_digest(machine.screen)));
    ++waits;
    ScriptDriver::wait(machine, what);
  }
};

struct Played {
  int status = -1;
  std::size_t stream_size = 0;
  std::uint64_t stream = 0;
  std::uint64_t screen = 0;
};

Played play(machine::Machine& machine, machine::Driver& driver) {
  Played played;
  Digest stream;
  machine.add_listener([&](std::string_view bytes) {
    stream.bytes(bytes.data(), bytes.size());
    played.stream_size += bytes.size();
  });
  played.status = run_game(machine, driver);
  played.stream = stream.value;
  played.screen = screen_digest(machine.screen);
  return played;
}

TEST(StreamGolden, WonGameOfTheGuidedPlayer) {
  machine::Machine machine;
  soak::GuidedDriver driver("");
  GameRun run(machine, driver);
  const Game& probe = run.game;
  // The bot reads the screen after every key, so this game is looked at throughout.
  soak::Bot bot(probe, machine.screen, 3);
  driver.attach(&bot, 8000);
  Digest stream;
  std::size_t size = 0;
  machine.add_listener([&](std::string_view bytes) {
    stream.bytes(bytes.data(), bytes.size());
    size += bytes.size();
  });
  EXPECT_EQ(run.run(), kExitSuccess);
  EXPECT_EQ(probe.player.level, 100);
  EXPECT_EQ(driver.produced().size(), 819U);
  EXPECT_EQ(size, 438919U);
  EXPECT_EQ(stream.value, 0x07b6bf3cf02d46c8ULL);
  EXPECT_EQ(screen_digest(machine.screen), 0xbed54fc00365df6bULL);

  // The same keys again with nobody looking until the end.
  machine::Machine quiet;
  headless::ScriptDriver keys(driver.produced());
  const Played again = play(quiet, keys);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.stream_size, 438919U);
  EXPECT_EQ(again.stream, 0x07b6bf3cf02d46c8ULL);
  EXPECT_EQ(again.screen, 0xbed54fc00365df6bULL);
}

TEST(StreamGolden, RandomKeysWithJunkSeenAtEveryWait) {
  // Soak game 464: maze 208, its script runs out while the game waits.
  machine::Machine machine;
  machine.clock.seconds = 464 % 256;
  LookingDriver driver(soak::random_script(464, 3000));
  const Played played = play(machine, driver);
  EXPECT_EQ(played.status, kExitKeysRanOut);
  EXPECT_EQ(played.stream_size, 214975U);
  EXPECT_EQ(played.stream, 0xe95664d8fa67bfb5ULL);
  EXPECT_EQ(driver.waits, 2529);
  EXPECT_EQ(driver.screens.value, 0x22e4e508227f25dcULL);
  EXPECT_EQ(played.screen, 0xf952160a6c7397e8ULL);
}

}  // namespace
