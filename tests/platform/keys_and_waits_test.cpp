// Keys, the key matrix, pauses and prompts against a live frontend: keys and
// key changes arrive from outside whenever the library waits.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/library_fixture.hpp"
#include "text/sjis.hpp"

using namespace zorka;
using machine::Machine;
using machine::WaitFor;

namespace {

// A scan code is the group times 8 plus the bit: 0x30 is 6 * 8 + 0, and 0x18 is 3 * 8 + 0.
constexpr int kComma = 0x30;    // group 6, bit 0
constexpr int kLetterO = 0x18;  // group 3, bit 0
constexpr std::string_view kPoll = zorka::testing::kPromptPoll;

// A terminal-like driver. `outside` holds what the user has typed that the
// driver has not yet taken in; sync takes it in. Each wait runs the next
// event (the world moving on); with none left the run ends.
class LiveDriverDouble : public machine::Driver {
 public:
  std::string outside;
  std::deque<std::function<void(LiveDriverDouble&, Machine&)>> events;
  std::vector<WaitFor> waits;

  void sync(Machine& machine) override {
    for (const char c : outside) machine.keyboard.type(static_cast<std::uint8_t>(c));
    outside.clear();
  }
  void wait(Machine& machine, WaitFor what) override {
    waits.push_back(what);
    // Ends a test whose library call waits more often than planned, which would otherwise loop
    // forever.
    if (events.empty()) throw machine::InputEnded{99};
    // The event leaves the queue before it runs, so it may itself queue further events.
    auto event = std::move(events.front());
    events.pop_front();
    event(*this, machine);
  }
  void delay(Machine& /*machine*/, std::int32_t /*iterations*/) override {}

  void then(std::function<void(LiveDriverDouble&, Machine&)> event) { events.push_back(std::move(event)); }
};

// The library is built from the machine and the driver, so both must be declared before it. The
// listener keeps a pointer to this object, which therefore has to stay where it was built.
struct Live {
  Machine machine;
  LiveDriverDouble driver;
  platform::Library lib{machine, driver};
  std::string stream;
  Live() {
    machine.add_listener([this](std::string_view bytes) { stream.append(bytes); });
  }
};

// Keys go to `outside`, not to the keyboard, so the library sees them only after its next sync.
// The text is captured by value because the event runs after the argument is gone.
auto types(const std::string& keys) {
  return [keys](LiveDriverDouble& d, Machine&) { d.outside += keys; };
}

}  // namespace

// Both older keys must go: x lies in the keyboard already, while y gets there only by a sync, so
// the flush has to take in outside keys before it empties the type-ahead.
TEST(LiveKeys, ReadKeyNeverReturnsAKeyTypedBeforeTheCall) {
  Live live;
  live.machine.keyboard.type('x');  // already in the type-ahead
  live.driver.outside = "y";        // typed, not yet taken in by the frontend
  live.driver.then(types("z"));     // typed while read_key waits
  EXPECT_EQ(live.lib.read_key(), 'z');
  EXPECT_EQ(live.driver.waits, std::vector<WaitFor>{WaitFor::key});
}

// The arrow key arrives as three bytes. The first read returns 0x1B and leaves "[A" behind; the
// second read drops those two before it waits for q.
TEST(LiveKeys, ReadKeyReturnsTheFirstCodeOfAKeyAndTheNextFlushDropsTheRest) {
  Live live;
  live.driver.then(types("\x1b[A"));
  EXPECT_EQ(live.lib.read_key(), 0x1B);
  live.driver.then(types("q"));
  EXPECT_EQ(live.lib.read_key(), 'q');
  live.driver.then(types("\xe3"));
  EXPECT_EQ(live.lib.read_key(), 0xE3);  // a byte above 127 is no negative number
}

TEST(LiveKeys, KeysTypedDuringAPauseAreThrownAway) {
  Live live;
  const auto tick_with_key = [](char key) {
    return [key](LiveDriverDouble& d, Machine& m) {
      d.outside += key;
      ++m.clock.seconds;
    };
  };
  live.driver.then(tick_with_key('a'));
  live.driver.then(tick_with_key('b'));
  live.lib.wait_seconds(2);
  EXPECT_EQ(live.driver.waits, (std::vector<WaitFor>{WaitFor::clock_tick, WaitFor::clock_tick}));
  EXPECT_FALSE(live.machine.keyboard.has_char());
  live.driver.then(types("c"));
  EXPECT_EQ(live.lib.read_key(), 'c');
}

// From 0xFFFF the low 16 bits go on to 0, 1 and 2, so a pause of 3 must end after three ticks
// although the number wrapped. 0x7FFFFFFF has the same low bits and wraps at its first tick too.
TEST(LiveKeys, PausesCountWholeSecondsOnTheLow16Bits) {
  struct Case {
    std::int64_t start;
    std::int16_t seconds;
    std::size_t ticks;
  };
  for (const Case& c : {Case{1000, 0, 0}, Case{1000, 1, 1}, Case{0xFFFF, 3, 3}, Case{0x7FFFFFFF, 20, 20}}) {
    Live live;
    live.machine.clock.seconds = c.start;
    live.driver.outside = "k";
    // More ticks than the longest pause needs, so a pause that runs somewhat long shows up as a
    // wrong count and not as an exception.
    for (int i = 0; i < 30; ++i) live.driver.then([](LiveDriverDouble&, Machine& m) { ++m.clock.seconds; });
    live.lib.wait_seconds(c.seconds);
    EXPECT_EQ(live.driver.waits.size(), c.ticks) << "pause of " << c.seconds << " from " << c.start;
    EXPECT_FALSE(live.machine.keyboard.has_char());  // even a pause of 0 flushes
  }
}

// Groups 0 and 16 are valid and empty here, 17 and negative numbers give -1. In group 3, RETURN is
// 0x10 and the letter O is 0x01, so both together read 0x11.
TEST(LiveKeys, KeySenseChecksTheGroup) {
  Live live;
  live.machine.keyboard.press(machine::kScanSpace);
  live.machine.keyboard.press(machine::kScanReturn);
  live.machine.keyboard.press(kLetterO);
  for (const std::int16_t group : {17, -1, -32768, 255}) EXPECT_EQ(live.lib.key_sense(group), -1) << group;
  EXPECT_EQ(live.lib.key_sense(6), 0x10);
  EXPECT_EQ(live.lib.key_sense(3), 0x11);
  EXPECT_EQ(live.lib.key_sense(0), 0x00);
  EXPECT_EQ(live.lib.key_sense(16), 0x00);
  EXPECT_TRUE(live.driver.waits.empty());
}

// With the comma held, group 6 reads 0x11 and not the 0x10 of SPACE alone, so the prompt goes on.
// RETURN is in group 3 and changes nothing; releasing the comma leaves 0x10 and ends the wait.
TEST(LiveKeys, SpaceWithAnotherKeyOfItsGroupDoesNotEndTheSpacePrompt) {
  Live live;
  live.driver.then([](LiveDriverDouble&, Machine& m) {
    m.keyboard.press(machine::kScanSpace);
    m.keyboard.press(kComma);
  });
  live.driver.then([](LiveDriverDouble&, Machine& m) { m.keyboard.press(machine::kScanReturn); });
  live.driver.then([](LiveDriverDouble&, Machine& m) { m.keyboard.release(kComma); });
  live.lib.wait_space();
  EXPECT_EQ(live.driver.waits.size(), 3U);  // it ended only when the comma was let go
  for (const WaitFor w : live.driver.waits) EXPECT_EQ(w, WaitFor::key_matrix);
  EXPECT_EQ(zorka::testing::collapse_polls(live.stream),
            "\x1b[>5h\a\x1b[24;7H" + std::string("スペースキーを押して下さい"_sj) + std::string(kPoll));
}

TEST(LiveKeys, ReturnWithAnotherKeyOfItsGroupDoesNotEndTheReturnPrompt) {
  Live live;
  live.driver.then([](LiveDriverDouble&, Machine& m) { m.keyboard.press(machine::kScanSpace); });
  live.driver.then([](LiveDriverDouble&, Machine& m) {
    m.keyboard.press(machine::kScanReturn);
    m.keyboard.press(kLetterO);
  });
  live.driver.then([](LiveDriverDouble&, Machine& m) { m.keyboard.release(kLetterO); });
  live.lib.wait_return();
  EXPECT_EQ(live.driver.waits.size(), 3U);
}

// A prompt looks at the key matrix before it waits, and looking does not use up a held key. Both
// prompts therefore end at their first look, without a wait, but each still rings its bell.
TEST(LiveKeys, HoldingSpaceRunsThroughSeveralPromptsWithOneBellEach) {
  Live live;
  live.machine.keyboard.press(machine::kScanSpace);
  live.lib.wait_space();
  live.lib.wait_space();
  EXPECT_TRUE(live.driver.waits.empty());
  EXPECT_EQ(live.machine.screen.bells(), 2U);
}
