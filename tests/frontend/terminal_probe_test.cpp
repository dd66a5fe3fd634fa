/*
 * Feeds fixed byte strings to parse_probe_answers and checks that terminal replies become fields,
 * while the remaining bytes, typed keys included, come back in their order.
 */
#include "frontend/terminal/terminal_probe.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using zorka::terminal::parse_probe_answers;
using zorka::terminal::ProbeAnswers;

TEST(TerminalProbe, SortsTheAnswersFromWhatWasTyped) {
  struct Case {
    const char* name;
    std::string bytes;
    // True once a device attributes reply has arrived up to its final c; a partial one leaves this
    // false and its bytes in other.
    bool complete;
    bool protocol;
    // The reported column less the starting column 1, so 1;3R gives 2; empty when no cursor report
    // came.
    std::optional<int> times_width;
    std::string other;
  };
  const Case cases[] = {
      {"a plain terminal", "\x1b[1;2R\x1b[1;2R\x1b[?62;22c", true, false, 1, ""},
      {"wide ambiguous widths and the keyboard protocol", "\x1b[1;3R\x1b[1;3R\x1b[?15u\x1b[?62;22c", true, true, 2, ""},
      {"keys typed between the answers", "4\x1b[1;2R5\x1b[1;2R6\x1b[?62;22c7", true, false, 1, "4567"},
      {"xterm's long device attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c", true, false, std::nullopt, ""},
      {"an arrow key typed meanwhile is no answer", "\x1b[A\x1b[?62c", true, false, std::nullopt, "\x1b[A"},
      {"a sequence cut off before the device attributes", "\x1b[1\x1b[?62;22c", true, false, std::nullopt, "\x1b[1"},
      {"device attributes not yet whole", "\x1b[1;2R\x1b[?62;2", false, false, 1, "\x1b[?62;2"},
      {"nothing came", "", false, false, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const ProbeAnswers answers = parse_probe_answers(c.bytes);
    // EXPECT, not ASSERT, so a mismatch still lets the other fields and cases be checked.
    EXPECT_EQ(answers.complete, c.complete) << c.name;
    EXPECT_EQ(answers.keyboard_protocol, c.protocol) << c.name;
    EXPECT_EQ(answers.times_width, c.times_width) << c.name;
    EXPECT_EQ(answers.other, c.other) << c.name;
  }
}
