// The text screen against the byte-at-a-time reading of the same stream:
// cell for cell, cursor, visibility, attribute and bells must agree whenever
// anyone looks, however the stream is cut into writes and however long
// nothing looks (the screen then drops what clears wipe out, unread).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/text_screen.hpp"
#include "support/reference_screen.hpp"

namespace {

using zorka::checks::ReferenceScreen;
using zorka::machine::kColumns;
using zorka::machine::kRows;
using zorka::machine::TextScreen;

::testing::AssertionResult agree(const TextScreen& screen, const ReferenceScreen& reference) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const auto& a = screen.at(column, row);
      const auto& b = reference.at(column, row);
      if (!(a == b)) {
        return ::testing::AssertionFailure()
               << "cell (" << column << "," << row << "): " << int{a.first} << "/" << int{a.second} << "/"
               << static_cast<int>(a.part) << " colour " << int{a.attr.color} << " mode "
               << static_cast<int>(a.attr.mode) << ", expected " << int{b.first} << "/" << int{b.second} << "/"
               << static_cast<int>(b.part) << " colour " << int{b.attr.color} << " mode "
               << static_cast<int>(b.attr.mode);
      }
    }
  }
  if (screen.cursor_column() != reference.cursor_column() || screen.cursor_row() != reference.cursor_row()) {
    return ::testing::AssertionFailure() << "cursor (" << screen.cursor_column() << "," << screen.cursor_row()
                                         << "), expected (" << reference.cursor_column() << ","
                                         << reference.cursor_row() << ")";
  }
  if (screen.cursor_visible() != reference.cursor_visible()) return ::testing::AssertionFailure() << "cursor shown";
  if (screen.function_row_visible() != reference.function_row_visible()) {
    return ::testing::AssertionFailure() << "function row shown";
  }
  if (!(screen.attribute() == reference.attribute())) {
    return ::testing::AssertionFailure() << "attribute colour " << int{screen.attribute().color} << " mode "
                                         << static_cast<int>(screen.attribute().mode) << ", expected colour "
                                         << int{reference.attribute().color} << " mode "
                                         << static_cast<int>(reference.attribute().mode);
  }
  if (screen.bells() != reference.bells()) return ::testing::AssertionFailure() << "bells " << screen.bells();
  return ::testing::AssertionSuccess();
}

// Streams in the console's own words and in nobody's: the library's
// sequences with numbers in and out of range, colour sequences with several
// parameters, the prompts' polls, clears, visibility changes, text of one
// and two bytes, cut and invalid pairs, overlong and unknown sequences,
// controls and any byte at all.
class StreamMaker {
 public:
  explicit StreamMaker(std::uint32_t seed) : random_(seed) {}

  // One piece of stream; `ends_in_clear` pieces end in ESC "*".
  std::string piece(bool& ends_in_clear) {
    ends_in_clear = false;
    std::string out;
    switch (below(22)) {
      case 0:
        out = "\x1b*";
        ends_in_clear = true;
        break;
      case 1: out = "\x1b[" + number() + ";" + number() + "H"; break;
      case 2: out = "\x1b[m\x1b[" + std::string(1, "345"[below(3)]) + std::to_string(below(10)) + "m"; break;
      case 3: out = "\x1b[" + number() + ";" + number() + ";" + number() + "m"; break;
      case 4:
        for (std::size_t i = 0, n = 1 + below(12); i < n; ++i) out += "\x1b[m\x1b[37m";
        break;
      case 5: out = std::string("\x1b[>") + "1523"[below(4)] + "hlm"[below(3)]; break;
      case 6: out = std::string("\x1b[") + (below(2) ? "0" : below(2) ? "2" : "") + "J"; break;
      case 7: out = std::string(1, "\a\r\n\b\t\x7f"[below(6)]); break;
      case 8:
      case 9: out = text(); break;
      case 10:
      case 11: out = pairs(); break;
      case 12: out = std::string(1, static_cast<char>(0x81 + below(0x1F))); break;  // a lone lead byte
      case 13: out = "\x1b[" + std::string(30 + below(8), '1') + "m"; break;        // near and past the length limit
      case 14: out = "\x1b[" + number() + ";" + std::string(1, static_cast<char>(0x20 + below(16))) + "m"; break;
      case 15: out = std::string("\x1b") + static_cast<char>(below(256)); break;
      case 16: out = "\x1b[" + number(); break;  // cut off by whatever follows
      case 17: out = "\x1b[5;3" + std::to_string(below(8)) + "m" + text(); break;
      case 18: out = "\x1b[4" + std::to_string(below(8)) + "m" + text() + "\x1b[m"; break;
      case 19:
        out = "\x1b[" + std::to_string(1 + below(25)) + ";" + std::to_string(70 + below(11)) + "H" + pairs();
        break;
      default:
        for (std::size_t i = 0, n = 1 + below(6); i < n; ++i) out.push_back(static_cast<char>(below(256)));
        break;
    }
    return out;
  }

  std::size_t below(std::size_t n) { return static_cast<std::size_t>(random() % n); }

 private:
  std::string number() {
    switch (below(6)) {
      case 0: return "";
      case 1: return std::to_string(below(100000));
      default: return std::to_string(below(27));
    }
  }
  std::string text() {
    std::string out;
    for (std::size_t i = 0, n = 1 + below(90); i < n; ++i) {
      out.push_back(below(8) == 0 ? static_cast<char>(0xA1 + below(0x3F)) : static_cast<char>(0x20 + below(0x5F)));
    }
    return out;
  }
  std::string pairs() {
    std::string out;
    for (std::size_t i = 0, n = 1 + below(45); i < n; ++i) {
      out.push_back(static_cast<char>(below(2) ? 0x82 + below(2) : 0xE0 + below(0x1D)));
      // Mostly a valid second byte, now and then one that is not.
      out.push_back(below(12) == 0 ? static_cast<char>(below(0x40)) : static_cast<char>(0x40 + below(0xBD)));
    }
    return out;
  }

  std::mt19937 random_;
};

// Writes `pieces` pieces, each cut into one to three writes, and compares
// the two screens after a write with probability 1 / `look_every`.
void play_stream(std::uint32_t seed, std::size_t pieces, std::size_t look_every) {
  StreamMaker maker(seed);
  TextScreen screen;
  ReferenceScreen reference;
  std::size_t looks = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    bool ends_in_clear = false;
    const std::string piece = maker.piece(ends_in_clear);
    std::string_view rest = piece;
    while (!rest.empty()) {
      // A clear is mostly written on its own, as the library does.
      const std::size_t cut = ends_in_clear ? rest.size() : 1 + maker.below(rest.size());
      screen.write(rest.substr(0, cut));
      reference.write(rest.substr(0, cut));
      rest.remove_prefix(cut);
      if (maker.below(look_every) == 0) {
        ++looks;
        ASSERT_TRUE(agree(screen, reference)) << "seed " << seed << ", piece " << i << ", look " << looks;
      }
    }
  }
  ASSERT_TRUE(agree(screen, reference)) << "seed " << seed << " at the end";
}

TEST(ScreenAgreement, LookingAfterManyWritesOfRandomStreams) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) play_stream(seed, 1500, 4);
}

TEST(ScreenAgreement, LongStretchesThatNobodyLooksAt) {
  // Hundreds of kilobytes between looks: the screen keeps only what the
  // last clears left and must still come out exact.
  for (std::uint32_t seed = 100; seed < 106; ++seed) play_stream(seed, 30000, 20000);
}

TEST(ScreenAgreement, OneLargeWrite) {
  StreamMaker maker(7);
  std::string stream;
  bool ends_in_clear = false;
  while (stream.size() < (200U << 10)) stream += maker.piece(ends_in_clear);
  for (const bool clear_last : {false, true}) {
    if (clear_last) stream += "\x1b*";
    TextScreen screen;
    ReferenceScreen reference;
    screen.write(stream);
    reference.write(stream);
    EXPECT_TRUE(agree(screen, reference));
  }
}

}  // namespace
