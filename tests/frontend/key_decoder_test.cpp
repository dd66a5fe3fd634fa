#include "frontend/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorka::terminal::KeyDecoder;
using zorka::terminal::KeyEvent;

namespace {
// The characters typed for a byte string fed in one piece, then expired.
std::string typed(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.feed(bytes, events);
  decoder.expire(events);
  std::string out;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::release) out += "^";  // marks a release
    out += static_cast<char>(e.ch);
  }
  return out;
}
}  // namespace

TEST(KeyDecoder, TurnsTerminalBytesIntoKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"plain keys and control characters pass through", "a6 \r\x03\x1a\x1c", "a6 \r\x03\x1a\x1c"},
      {"DEL is the backspace key", "\x7f", "\x08"},
      {"application keypad digits", "\x1bOp\x1bOq\x1bOx\x1bOy", "0189"},
      {"application keypad enter and operators", "\x1bOM\x1bOn\x1bOk", "\r.+"},
      {"cursor keys give the directions", "\x1b[A\x1b[B\x1b[D\x1b[C", "8246"},
      {"cursor keys in application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", "8246"},
      {"modified cursor keys", "\x1b[1;5A\x1b[1;2C", "86"},
      {"keypad with NumLock off", "\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[E\x1b[G\x1b[2~", "7193550"},
      {"function keys and unknown sequences are dropped", "\x1bOP\x1b[15~\x1b[?1;2c\x1b[200~x", "x"},
      {"a lone ESC", "\x1b", "\x1b"},
      {"ESC before a plain key (Alt chord)", "\x1bx", "\x1bx"},
      {"text beyond ASCII is dropped",
       "1\xe6\xb0\x97\xc3\x97"
       "2",
       "12"},
      {"kitty protocol press and release", "\x1b[32u\x1b[32;1:3u\x1b[57401u", " ^ 2"},
      {"kitty protocol control letter", "\x1b[99;5u", "\x03"},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForTheRest) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.feed("\x1b", events);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[", events);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("A5", events);
  EXPECT_FALSE(decoder.pending());
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[0].ch, '8');
  EXPECT_EQ(events[1].ch, '5');
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedWhenItExpires) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.feed("\x1b[1;", events);
  decoder.expire(events);
  EXPECT_TRUE(events.empty());
  decoder.feed("6", events);  // the decoder starts afresh
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].ch, '6');
}
