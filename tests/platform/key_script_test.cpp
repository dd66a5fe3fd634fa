// The key-script contract: what each read, prompt and pause takes from a
// headless run's script, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/exit_status.hpp"
#include "support/library_fixture.hpp"
#include "text/sjis.hpp"

using namespace zorka;
using zorka::testing::LibraryFixture;

namespace {
constexpr std::string_view kPoll = zorka::testing::kPromptPoll;
}

TEST(KeyScript, ReadKeyTakesTheNextByte) {
  // The length is given because the script holds a zero byte; without it the string would end
  // after two bytes.
  LibraryFixture f(std::string("a\xff\x00 ", 4));
  f.machine.keyboard.type('t');  // type-ahead is never a script byte
  EXPECT_EQ(f.lib.read_key(), 'a');
  EXPECT_EQ(f.lib.read_key(), 255);
  EXPECT_EQ(f.lib.read_key(), 0);
  EXPECT_EQ(f.lib.read_key(), ' ');
  EXPECT_EQ(f.driver.taken(), 4U);
}

// The count includes the key that ends the prompt: "ab k" gives up a, b and the space, so 3, and
// the k is left for the read that follows. SPACE ends one prompt; carriage return and line feed
// both end the other.
TEST(KeyScript, PromptsTakeBytesUntilTheirKey) {
  struct Case {
    bool space;
    std::string_view script;
    std::size_t taken;
  };
  const Case cases[] = {
      {true, " k", 1},         {true, "ab k", 3}, {true, ",._/\r\n k", 7},  // other keys, also of group 6, are ignored
      {false, "\rk", 1},       {false, "\nk", 1}, {false, "a \x1b\rk", 4},
      {true, "\xff\xa0 k", 3},  // bytes that no key types are taken and ignored
  };
  for (const Case& c : cases) {
    LibraryFixture f{std::string(c.script)};
    if (c.space) {
      f.lib.wait_space();
    } else {
      f.lib.wait_return();
    }
    EXPECT_EQ(f.driver.taken(), c.taken) << ::testing::PrintToString(std::string(c.script));
    EXPECT_EQ(f.lib.read_key(), 'k');
  }
}

// The first prompt takes the return and the space, the second the x and the last return. The
// return spent on the first prompt is not remembered for the second.
TEST(KeyScript, AKeyIgnoredByOnePromptDoesNotEndTheNext) {
  LibraryFixture f("\r x\r");
  f.lib.wait_space();
  EXPECT_EQ(f.driver.taken(), 2U);
  f.lib.wait_return();
  EXPECT_EQ(f.driver.taken(), 4U);
}

TEST(KeyScript, PausesAndFlushesTakeNoBytesAndNoRealTime) {
  LibraryFixture f("k");
  f.machine.clock.seconds = 100;
  f.lib.wait_seconds(20);
  f.lib.wait_seconds(0);
  f.lib.pause_loop(30000);
  f.lib.flush_keys();
  EXPECT_EQ(f.driver.taken(), 0U);
  // Only the pause of 20 moves the virtual clock, from 100 to 120; the pause of 0 and the loop
  // pause add nothing.
  EXPECT_EQ(f.machine.clock.seconds, 120);
  EXPECT_EQ(f.lib.read_key(), 'k');
}

TEST(KeyScript, ARunStopsWithStatus3WhenTheScriptRunsOut) {
  struct Case {
    std::string_view script;
    void (*step)(platform::Library&);
  };
  const Case cases[] = {
      {"", [](platform::Library& lib) { lib.read_key(); }},
      {"abc", [](platform::Library& lib) { lib.wait_space(); }},
      {" x", [](platform::Library& lib) { lib.wait_return(); }},
  };
  for (const Case& c : cases) {
    LibraryFixture f{std::string(c.script)};
    try {
      c.step(f.lib);
      // Reached only if no exception came, which would mean that the step returned without its
      // key.
      ADD_FAILURE() << "the run went on past the script";
    } catch (const machine::InputEnded& ended) {
      EXPECT_EQ(ended.status, zorka::kExitKeysRanOut);
    }
    EXPECT_EQ(f.driver.taken(), c.script.size());
  }
}

TEST(KeyScript, PromptsShowTheirTextAndLeaveColour7Mode0) {
  struct Case {
    bool space;
    std::string_view text;
  };
  for (const Case& c : {Case{true, "スペースキーを押して下さい"_sj}, Case{false, "リターンキーを押して下さい"_sj}}) {
    LibraryFixture f(c.space ? "xy " : "xy\r");
    f.lib.show_function_row(0);
    f.lib.show_cursor(1);
    f.lib.set_color(platform::MODE_REVERSE, 6);
    // Drops the output of the three setup calls, so that the stream compared below holds the
    // prompt alone.
    f.take_stream();
    if (c.space) {
      f.lib.wait_space();
    } else {
      f.lib.wait_return();
    }
    const std::string stream = f.take_stream();
    // Each poll sets the colour again: three bytes taken, four polls.
    std::size_t polls = 0;
    for (std::size_t at = stream.find(kPoll); at != std::string::npos; at = stream.find(kPoll, at + 1)) ++polls;
    EXPECT_EQ(polls, 4U);
    // Row 24, column 7 in the escape sequence count from one and are row 23, column 6 on the
    // screen. Either text has 13 characters of two columns each, so it fills columns 6 to 31 and
    // leaves the cursor at 32.
    EXPECT_EQ(zorka::testing::collapse_polls(stream),
              "\x1b[>5h\a\x1b[24;7H" + std::string(c.text) + std::string(kPoll));
    const machine::TextScreen& screen = f.machine.screen;
    EXPECT_EQ(screen.row_text(23), "      " + sjis::to_utf8(c.text));
    // The text is written in the colour in force when the prompt began.
    EXPECT_EQ(screen.at(6, 23).attr, (machine::Attribute{6, machine::Mode::reverse}));
    EXPECT_EQ(screen.at(31, 23).attr, (machine::Attribute{6, machine::Mode::reverse}));
    EXPECT_EQ(screen.attribute(), (machine::Attribute{7, machine::Mode::plain}));
    EXPECT_FALSE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_column(), 32);
    EXPECT_EQ(screen.cursor_row(), 23);
  }
}

// Only the key that satisfies a read or prompt is reported: the b that the space prompt ignores is
// missing from the list. The line feed that ends the return prompt is reported as 0x0D, so a
// recording holds one code for RETURN.
TEST(KeyScript, TakenKeysAreReportedForRecordings) {
  LibraryFixture f("ab x\n");
  std::vector<int> taken;
  f.lib.on_key_taken = [&](std::uint8_t key) { taken.push_back(key); };
  f.lib.read_key();
  f.lib.wait_space();
  f.lib.read_key();
  f.lib.wait_return();
  EXPECT_EQ(taken, (std::vector<int>{'a', 0x20, 'x', 0x0D}));
}
