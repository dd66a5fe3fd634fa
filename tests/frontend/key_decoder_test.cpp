/*
 * Checks how a stream of terminal bytes becomes key events and mouse reports. The decoder takes
 * pieces of any size, appends what it recognises to the caller's vectors and keeps an unfinished
 * sequence for the next feed; pending tells that it holds one. A lone ESC could still start a
 * sequence, so it becomes a key only when expire reports a pause. The tests feed, expire where a
 * pause matters, and compare the collected events, with the keyboard protocol off and on.
 */
#include "frontend/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorka::terminal::KeyDecoder;
using zorka::terminal::KeyEvent;
using zorka::terminal::MouseEvent;

namespace {
// The characters typed for a byte string fed in one piece, then expired.
std::string typed(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  std::vector<MouseEvent> mice;
  decoder.feed(bytes, events, mice);
  // Without this a trailing ESC would stay undecided, and the lone ESC case would type nothing.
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
  // In a code ending in u the first number is the character and a second of 5 means Ctrl (1 + 4).
  // So 99;5 is Ctrl with c: 99 & 0x1f = 3, the byte \x03. A 3 after the colon marks a release, so
  // 32;1:3 comes out as "^ ".
  const Case cases[] = {
      {"plain keys and control characters pass through", "a6 \r\x03\x1a\x1c\x11", "a6 \r\x03\x1a\x1c\x11"},
      {"control keys as codes", "\x1b[99;5u\x1b[122;5u\x1b[92;5u", "\x03\x1a\x1c"},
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
      {"kitty protocol control letter", "\x1b[97;5u\x1b[113;5u", "\x01\x11"},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, MouseReportsComeApartAndTypeNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<MouseEvent> mice;
    std::string keys;
  };
  // The numbers are button code, column and row, and the final letter sets the last field: M for a
  // press or motion, m for a release. Motion (+32) and the wheel (64, 65) stay in the button code
  // as sent. A missing, empty, zero or negative field drops the whole report. The X10 form has
  // three raw bytes after its M, which must be swallowed by count, since " #!" would otherwise be
  // typed.
  const Case cases[] = {
      {"left press and release", "\x1b[<0;12;5M\x1b[<0;12;5m", {{0, 12, 5, false}, {0, 12, 5, true}}, ""},
      {"right press", "\x1b[<2;1;1M", {{2, 1, 1, false}}, ""},
      {"motion with the left held", "\x1b[<32;80;25M", {{32, 80, 25, false}}, ""},
      {"wheel up and down", "\x1b[<64;3;4M\x1b[<65;3;4M", {{64, 3, 4, false}, {65, 3, 4, false}}, ""},
      {"large coordinates", "\x1b[<0;300;120M", {{0, 300, 120, false}}, ""},
      {"between keys", "a\x1b[<0;2;3Mb", {{0, 2, 3, false}}, "ab"},
      {"broken reports are dropped", "\x1b[<0;5M\x1b[<;1;1M\x1b[<0;0;1M\x1b[<-1;1;1Mx", {}, "x"},
      {"legacy X10 reports are dropped whole", "\x1b[M #!\x1b[M\xff\xe6\x80z", {}, "z"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> mice;
    decoder.feed(c.bytes, keys, mice);
    decoder.expire(keys);
    std::string typed_keys;
    for (const KeyEvent& k : keys) typed_keys += static_cast<char>(k.ch);
    EXPECT_EQ(typed_keys, c.keys) << c.name;
    EXPECT_EQ(mice, c.mice) << c.name;
  }
}

TEST(KeyDecoder, MouseReportCutAcrossReadsWaitsForTheRest) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  std::vector<MouseEvent> mice;
  // Together the pieces read "\x1b[<2;40;17", cut inside both coordinates: the 4 has to be kept
  // until the 0 makes it 40.
  for (const char* piece : {"\x1b[<", "2;4", "0;1", "7"}) {
    decoder.feed(piece, keys, mice);
    EXPECT_TRUE(decoder.pending()) << piece;
  }
  decoder.feed("m", keys, mice);
  EXPECT_FALSE(decoder.pending());
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(mice, (std::vector<MouseEvent>{{2, 40, 17, true}}));
  // An X10 report's bytes may come in a later read too.
  decoder.feed("\x1b[M", keys, mice);
  EXPECT_TRUE(decoder.pending());
  // These three bytes complete the X10 report, so q is the first byte that can be a key.
  decoder.feed("  !", keys, mice);
  decoder.feed("q", keys, mice);
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0].ch, 'q');
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForTheRest) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  std::vector<MouseEvent> mice;
  decoder.feed("\x1b", events, mice);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[", events, mice);
  EXPECT_TRUE(decoder.pending());
  // The A completes the cursor sequence and gives 8; the 5 behind it in the same piece is a key of
  // its own.
  decoder.feed("A5", events, mice);
  EXPECT_FALSE(decoder.pending());
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[0].ch, '8');
  EXPECT_EQ(events[1].ch, '5');
}

TEST(KeyDecoder, ControlSequencesAreTakenWholeHoweverLongOrLate) {
  // Each fed in pieces with a pause (expire) after every piece, the way a
  // slow line or a late answer delivers it; then a key typed after it.
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string keys;
  };
  // Too many digits for any built-in integer type, so the parameter cannot simply be accumulated
  // as a number; none of the digits may leak out as keys.
  const std::string long_digits = "\x1b[" + std::string(10000, '1') + "u";
  const std::string xterm_attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c";
  std::vector<std::string> byte_by_byte;
  for (const char c : xterm_attributes) byte_by_byte.emplace_back(1, c);
  // Once a pause has made the ESC a key, a [ that follows still opens a sequence, so the rest of
  // the byte-by-byte answer types nothing. An x in the same place is an ordinary key.
  const Case cases[] = {
      {"ten thousand digits type nothing", {long_digits}, "5"},
      {"xterm's device attributes in one piece", {xterm_attributes}, "5"},
      {"a cursor report", {"\x1b[12;40R"}, "5"},
      {"the keyboard protocol's flags", {"\x1b[?15u"}, "5"},
      {"an answer cut by a pause after its parameters", {"\x1b[?62;", "22c"}, "5"},
      {"byte by byte: only the ESC, taken after its pause, is a key", byte_by_byte,
       "\x1b"
       "5"},
      {"a long sequence cut by pauses", {"\x1b[" + std::string(500, '2'), std::string(500, ';'), "~"}, "5"},
      {"CAN ends a sequence unfinished", {"\x1b[12\x18"}, "5"},
      {"a control character inside a sequence acts at once", {"\x1b[1\r;2R"}, "\r5"},
      {"ESC cuts off an unfinished sequence", {"\x1b[12\x1b[A"}, "85"},
      {"an ESC key and then a plain key stays two keys",
       {"\x1b", "x"},
       "\x1b"
       "x5"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::vector<KeyEvent> events;
    std::vector<MouseEvent> mice;
    for (const std::string& piece : c.pieces) {
      decoder.feed(piece, events, mice);
      // A pause may settle a lone ESC but must not abandon an open control sequence, or the "22c"
      // of the cut answer would be typed.
      decoder.expire(events);
    }
    // Shows that the decoder is back to reading plain keys: a sequence still open would take the 5
    // as a parameter.
    decoder.feed("5", events, mice);
    std::string out;
    for (const KeyEvent& e : events) out += static_cast<char>(e.ch);
    EXPECT_EQ(out, c.keys) << c.name;
    EXPECT_TRUE(mice.empty()) << c.name;
    EXPECT_FALSE(decoder.pending()) << c.name;
  }
}

TEST(KeyDecoder, OnlyALoneEscapeWaitsForAPause) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  std::vector<MouseEvent> mice;
  decoder.feed("\x1b", events, mice);
  // This is narrower than pending: it holds only while a pause would settle what the decoder has
  // kept.
  EXPECT_TRUE(decoder.waiting_for_pause());
  decoder.feed("[1;", events, mice);
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.waiting_for_pause()) << "a control sequence waits for its final byte, not for a pause";
  decoder.feed("2A", events, mice);
  EXPECT_FALSE(decoder.pending());
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].ch, '8');
}

TEST(KeyDecoder, KeyboardProtocolTellsTheEditingKeysFromTheKeypad) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  };
  // With the protocol on, the keypad has codes of its own (57399 is its 0), so "\x1b[H" or
  // "\x1b[5~" means an editing key and types nothing; with it off, the same bytes give 7 and 9.
  // For a shifted key the number after the colon is the character typed: 121:89 gives 89, Y. Where
  // it is absent, as in 112;2, the letter is raised to P.
  const Case cases[] = {
      {"press, repeat and release of SPACE", "\x1b[32u\x1b[32;1:2u\x1b[32;1:3u", "  ^ "},
      {"shifted keys type their shifted form", "\x1b[121:89;2u\x1b[112;2u\x1b[49:33;2u", "YP!"},
      {"RETURN, backspace and ESC as codes", "\x1b[13u\x1b[127u\x1b[27u", "\r\x08\x1b"},
      {"keypad digits and the NumLock-off keypad",
       "\x1b[57399u\x1b[57408u\x1b[57417u\x1b[57418u\x1b[57419u\x1b[57420u"
       "\x1b[57423u\x1b[57424u\x1b[57421u\x1b[57422u\x1b[57425u\x1b[57426u\x1b[57427u\x1b[57414u",
       "09468271930.5\r"},
      {"the arrows still move, with releases", "\x1b[A\x1b[1;1:3A\x1b[D", "8^84"},
      {"Home, End, Page Up, Page Down, Insert and Delete type nothing",
       "\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[1;1:3H", ""},
      {"modifier keys alone type nothing", "\x1b[57441u\x1b[57441;2:3u", ""},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    // Has to come before the feed, because it changes what the same bytes mean.
    decoder.set_keyboard_protocol(true);
    std::vector<KeyEvent> events;
    std::vector<MouseEvent> mice;
    decoder.feed(c.bytes, events, mice);
    std::string out;
    for (const KeyEvent& e : events) {
      // Presses must carry the flag too, even before any release has arrived.
      EXPECT_TRUE(e.release_reported) << c.name;
      if (e.kind == KeyEvent::Kind::release) out += "^";
      out += static_cast<char>(e.ch);
    }
    EXPECT_EQ(out, c.keys) << c.name;
  }
}
