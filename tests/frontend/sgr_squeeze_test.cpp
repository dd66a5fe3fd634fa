/*
 * Checks a filter on terminal output that holds back colour and attribute changes until something
 * that shows them comes along, then sends just the difference from what the terminal already has.
 * Cursor moves and mode switches pass straight through, ahead of a waiting change. The filter
 * remembers the rendition in effect and the one wanted from one feed to the next, so the order of
 * the pieces matters.
 */
#include "frontend/terminal/sgr_squeeze.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorka::terminal::SgrSqueeze;

namespace {
struct Case {
  const char* what;
  std::vector<std::string> pieces;  // fed one after the other
  std::string sent;                 // everything that comes out
  bool last = false;                // the last piece ends the output
};

// Each case begins with "\e[m|": the rendition known to be the default.
const std::vector<Case> kCases = {
    {"a colour switched away and back between two texts costs nothing",
     {"\x1b[m|\x1b[97m\x1b[40mAB\x1b[m\x0f\x1b[39;49m\x1b[97m\x1b[40mC"},
     "\x1b[m|\x1b[97;40mAB\x0f"
     "C"},
    {"only what differs is sent", {"\x1b[m|\x1b[93m\x1b[40mA\x1b[95m\x1b[40mB"}, "\x1b[m|\x1b[93;40mA\x1b[95mB"},
    {"cursor moves go first, the colour waits for the text",
     {"\x1b[m|\x1b[93m\x1b[5;3H\r\bX"},
     "\x1b[m|\x1b[5;3H\r\b\x1b[93mX"},
    {"an erase takes the colour with it", {"\x1b[m|\x1b[44m\x1b[K"}, "\x1b[m|\x1b[44m\x1b[K"},
    {"blinking ends with a reset", {"\x1b[m|\x1b[5m\x1b[36mA\x1b[m\x1b[36mB"}, "\x1b[m|\x1b[5;36mA\x1b[0;36mB"},
    {"back to the defaults", {"\x1b[m|\x1b[31mA\x1b[39;49mB"}, "\x1b[m|\x1b[31mA\x1b[39mB"},
    {"a sequence cut between two pieces", {"\x1b[m|\x1b[9", "7mA"}, "\x1b[m|\x1b[97mA"},
    {"an escape cut after its first byte", {"\x1b[m|A\x1b", "[31mB"}, "\x1b[m|A\x1b[31mB"},
    {"256 colours", {"\x1b[m|\x1b[38;5;208m\x1b[48;5;17mA"}, "\x1b[m|\x1b[38;5;208;48;5;17mA"},
    {"an unknown rendition passes as it is until a reset",
     {"\x1b[m|\x1b[58;5;3mA\x1b[31mB\x1b[mC\x1b[32m\x1b[31mD"},
     "\x1b[m|\x1b[58;5;3mA\x1b[31mB\x1b[mC\x1b[31mD"},
    {"character sets and modes need no rendition",
     {"\x1b[m|\x1b[31m\x1b(B\x1b[?25l\x0f"
      "A"},
     "\x1b[m|\x1b(B\x1b[?25l\x0f"
     "\x1b[31mA"},
    {"a restored cursor brings its own rendition back",
     {"\x1b[m|\x1b[31mA\x1b"
      "8\x1b[31mB"},
     "\x1b[m|\x1b[31mA\x1b"
     "8\x1b[0;31mB"},
    {"the end of the output sends the rendition wanted",
     {"\x1b[m|\x1b[31mA\x1b[m\x1b[?1049l"},
     "\x1b[m|\x1b[31mA\x1b[?1049l\x1b[39m",
     true},
    {"without the end, a change nothing shows is never sent",
     {"\x1b[m|\x1b[31mA\x1b[m\x1b[?1049l"},
     "\x1b[m|\x1b[31mA\x1b[?1049l"},
};
}  // namespace

TEST(SgrSqueeze, SendsEachRenditionOnceWhereItShows) {
  // Traced for "only what differs is sent": A goes out with 93;40. Before B, 95 and 40 are asked
  // for, but 40 is already in effect, so only 95 is sent.
  for (const Case& c : kCases) {
    SgrSqueeze squeeze;
    std::string sent;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      // The flag is true just for the final piece of a case marked last. A change still waiting is
      // then sent with no text after it, as the closing "\x1b[39m" shows.
      sent += squeeze.feed(c.pieces[i], c.last && i + 1 == c.pieces.size());
    }
    EXPECT_EQ(sent, c.sent) << c.what;
  }
}

TEST(SgrSqueeze, AnUnknownStartBeginsWithAReset) {
  SgrSqueeze squeeze;
  // The leading 0 clears attributes left by earlier output, which the filter cannot know about.
  EXPECT_EQ(squeeze.feed("\x1b[97mA"), "\x1b[0;97mA");
  EXPECT_EQ(squeeze.feed("\x1b[97mB"), "B");
  squeeze.forget();  // another program wrote to the terminal
  EXPECT_EQ(squeeze.feed("\x1b[97mC"), "\x1b[0;97mC");
}
