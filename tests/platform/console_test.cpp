/*
 * Drives the library's console operations and checks both the bytes they send and the text screen
 * that results. The first tests compare single calls with fixed byte strings. The later ones run
 * the same calls on a library whose stream is taken and on one whose stream is not, replay the
 * taken bytes into a separate TextScreen, and require the screens to agree. take_stream hands over
 * the bytes gathered since the last take, so a test takes once to drop the bytes of its
 * preparations before it checks those of the call in question.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/library_fixture.hpp"
#include "text/sjis.hpp"

using namespace zorka;
using machine::Attribute;
using machine::Mode;
using platform::MODE_BLINK;
using platform::MODE_PLAIN;
using platform::MODE_REVERSE;
using zorka::testing::LibraryFixture;

namespace zorka::machine {
// The test framework finds this by argument-dependent lookup, so it has to stand in the namespace
// of Attribute. The colour is widened to int because an output stream prints an eight-bit value as
// a character.
void PrintTo(const Attribute& a, std::ostream* os) {
  *os << "colour " << int{a.color} << ", mode " << static_cast<int>(a.mode);
}
}  // namespace zorka::machine

TEST(Console, LocateWritesRowThenColumnFromOne) {
  struct Case {
    std::int16_t column, row;
    std::string_view bytes;
  };
  // The calls count from zero and the bytes from one, in the other order: column 6, row 23 becomes
  // 24;7.
  const Case cases[] = {{0, 0, "\x1b[1;1H"}, {6, 23, "\x1b[24;7H"}, {79, 24, "\x1b[25;80H"}, {9, 9, "\x1b[10;10H"}};
  for (const Case& c : cases) {
    LibraryFixture f;
    // While the function row is shown the cursor is kept above it, so the case with row 24 needs
    // it hidden.
    f.lib.show_function_row(0);
    f.take_stream();
    EXPECT_EQ(f.lib.locate(c.column, c.row), 1);
    EXPECT_EQ(f.take_stream(), c.bytes);
    EXPECT_EQ(f.machine.screen.cursor_column(), c.column);
    EXPECT_EQ(f.machine.screen.cursor_row(), c.row);
  }
}

TEST(Console, RefusedArgumentsWriteNothingAndChangeNothing) {
  LibraryFixture f;
  f.lib.locate(5, 5);
  f.lib.set_color(MODE_REVERSE, 2);
  f.take_stream();
  const std::pair<std::int16_t, std::int16_t> bad_places[] = {{80, 0}, {0, 25}, {-1, 0}, {0, -1}, {-32768, 32767}};
  for (const auto& [column, row] : bad_places) EXPECT_EQ(f.lib.locate(column, row), -1);
  const std::pair<std::int16_t, std::int16_t> bad_colors[] = {{3, 0}, {0, 8}, {-1, 7}, {0, -1}};
  for (const auto& [mode, color] : bad_colors) EXPECT_EQ(f.lib.set_color(mode, color), -1);
  for (const std::int16_t flag : {2, -1}) {
    EXPECT_EQ(f.lib.show_cursor(flag), -1);
    EXPECT_EQ(f.lib.show_function_row(flag), -1);
  }
  for (const std::int16_t mode : {3, -1}) EXPECT_EQ(f.lib.buzzer(mode), -1);
  EXPECT_EQ(f.take_stream(), "");
  EXPECT_EQ(f.machine.screen.cursor_column(), 5);
  EXPECT_EQ(f.machine.screen.cursor_row(), 5);
  EXPECT_EQ(f.machine.screen.attribute(), (Attribute{2, Mode::reverse}));
  EXPECT_EQ(f.machine.screen.bells(), 0U);
  EXPECT_FALSE(f.machine.buzzer.sounding);
}

TEST(Console, SetColorWritesTheResetThenTheModeWithTheColourDigit) {
  // Indexed by the library's colour number, gives the digit of the escape sequence. The digit is
  // the number's three bits rotated right by one: 1 becomes 4, 2 becomes 1, 4 becomes 2, and so 6
  // (4 + 2) becomes 3. The screen has to undo this, since its attribute is compared with the
  // library's number and not with the digit.
  constexpr std::string_view digits = "04152637";
  for (std::int16_t color = 0; color < 8; ++color) {
    const char d = digits[static_cast<std::size_t>(color)];
    struct Case {
      std::int16_t mode;
      std::string bytes;
      Mode shown;
    };
    const Case cases[] = {{MODE_PLAIN, std::string("\x1b[m\x1b[3") + d + "m", Mode::plain},
                          {MODE_REVERSE, std::string("\x1b[m\x1b[4") + d + "m", Mode::reverse},
                          {MODE_BLINK, std::string("\x1b[m\x1b[5;3") + d + "m", Mode::blink}};
    for (const Case& c : cases) {
      LibraryFixture f;
      EXPECT_EQ(f.lib.set_color(c.mode, color), 1);
      EXPECT_EQ(f.take_stream(), c.bytes);
      EXPECT_EQ(f.machine.screen.attribute(), (Attribute{static_cast<std::uint8_t>(color), c.shown}));
    }
  }
}

TEST(Console, ReverseSpacesMakeASolidBandAndPlainEndsBlinking) {
  LibraryFixture f;
  f.lib.show_function_row(0);
  f.lib.locate(0, 4);
  f.lib.set_color(MODE_REVERSE, 6);
  // Eighty spaces use up row 4 exactly, so row 5 still has the attribute of an untouched cell, and
  // the x printed later lands at its start.
  f.lib.print("%s", std::string(80, ' '));
  for (int c = 0; c < 80; ++c) EXPECT_EQ(f.machine.screen.at(c, 4).attr, (Attribute{6, Mode::reverse}));
  EXPECT_EQ(f.machine.screen.at(0, 5).attr, (Attribute{7, Mode::plain}));
  f.lib.set_color(MODE_BLINK, 5);
  f.lib.set_color(MODE_PLAIN, 5);
  f.lib.print("x");
  EXPECT_EQ(f.machine.screen.at(0, 5).attr, (Attribute{5, Mode::plain}));
}

TEST(Console, VisibilityLettersAndClears) {
  struct Case {
    std::string_view name;
    std::int16_t (platform::Library::*operation)(std::int16_t);
    std::int16_t flag;
    std::string_view bytes;
  };
  // In both pairs the letter runs against the flag: 0 hides and sends h, 1 shows and sends l.
  const Case cases[] = {{"show_cursor(0)", &platform::Library::show_cursor, 0, "\x1b[>5h"},
                        {"show_cursor(1)", &platform::Library::show_cursor, 1, "\x1b[>5l"},
                        {"show_function_row(0)", &platform::Library::show_function_row, 0, "\x1b[>1h"},
                        {"show_function_row(1)", &platform::Library::show_function_row, 1, "\x1b[>1l"}};
  for (const Case& c : cases) {
    LibraryFixture f;
    EXPECT_EQ((f.lib.*c.operation)(c.flag), 1) << c.name;
    EXPECT_EQ(f.take_stream(), c.bytes) << c.name;
  }
  LibraryFixture f;
  f.lib.show_cursor(0);
  EXPECT_FALSE(f.machine.screen.cursor_visible());
  f.lib.show_function_row(0);
  EXPECT_FALSE(f.machine.screen.function_row_visible());
  f.take_stream();
  f.lib.clear_screen();
  EXPECT_EQ(f.take_stream(), "\x1b*");
  f.lib.clear_to_end();
  EXPECT_EQ(f.take_stream(), "\x1b[0J");
}

TEST(Console, BuzzerRingsTheBellWithOneByteAndStartsAndStopsTheTone) {
  LibraryFixture f;
  EXPECT_EQ(f.lib.buzzer(1), 1);
  EXPECT_EQ(f.take_stream(), "\x07");
  EXPECT_EQ(f.machine.screen.bells(), 1U);
  EXPECT_EQ(f.lib.buzzer(2), 1);
  EXPECT_TRUE(f.machine.buzzer.sounding);
  EXPECT_EQ(f.lib.buzzer(0), 1);
  EXPECT_FALSE(f.machine.buzzer.sounding);
  EXPECT_EQ(f.take_stream(), "");  // the tone is no console output
}

TEST(Console, NewlinesReachTheConsoleAsCarriageReturnLineFeed) {
  LibraryFixture f;
  f.lib.put_line("ab"_sj);
  f.lib.print("c\nd%d\n", 5);
  f.lib.put_line("");
  // put_line adds a line end of its own, even after an empty text, while print sends just those in
  // its format. That makes four line ends here, which is why the cursor stands on row 4.
  EXPECT_EQ(f.take_stream(), "ab\r\nc\r\nd5\r\n\r\n");
  EXPECT_EQ(f.machine.screen.row_text(1), "c");
  EXPECT_EQ(f.machine.screen.cursor_row(), 4);
}

TEST(Console, PrintConvertsAsPrintfDoes) {
  struct Case {
    std::string expected;
    std::string written;
  };
  // Each call gets a fresh fixture, so no cursor place or open sequence carries over from one case
  // to the next. The arguments are taken by value, which turns string literals into plain
  // character pointers, as in a direct call.
  const auto run = [](auto... args) {
    LibraryFixture f;
    f.lib.print(args...);
    return f.take_stream();
  };
  const Case cases[] = {
      {"0", run("%d", 0)},
      {"-12", run("%d", -12)},
      {"-32768 32767", run("%d %d", std::int16_t{-32768}, std::int16_t{32767})},
      {" 5", run("%2d", 5)},
      {"-5", run("%2d", -5)},  // the sign counts toward the width
      {" -5", run("%3d", -5)},
      {"  -5", run("%4d", -5)},
      {"-123", run("%4d", -123)},
      {"  40", run("%4d", 40)},
      {"12345", run("%4d", 12345)},  // a width never cuts digits
      {"100", run("%2d", 100)},
      {"a", run("%c", 'a')},
      {"\x82", run("%c", 0x82)},
      {"HP  40/ 600", run("HP%4d/%4d", 40, 600)},
      {std::string("素手　"_sj) + "|", run("%s|", "素手　"_sj)},
      {"50%", run("50%%")},
      {std::string("レベル"_sj) + " 3", run("レベル%2d"_sj, 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

// The screen is the one the stream makes: every cell, the cursor, both
// visibilities, the attribute and the bells.
::testing::AssertionResult same_screen(const machine::TextScreen& screen, const machine::TextScreen& from_stream) {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      if (!(screen.at(column, row) == from_stream.at(column, row))) {
        return ::testing::AssertionFailure() << "cell " << column << "," << row << " differs; screen:\n"
                                             << screen.text() << "the stream's:\n"
                                             << from_stream.text();
      }
    }
  }
  // None of this can be read from the cells, yet it decides where and how the next text appears. A
  // pair or sequence left open is not compared here; it shows once a later operation writes after
  // it.
  if (screen.cursor_column() != from_stream.cursor_column() || screen.cursor_row() != from_stream.cursor_row() ||
      screen.cursor_visible() != from_stream.cursor_visible() ||
      screen.function_row_visible() != from_stream.function_row_visible() ||
      !(screen.attribute() == from_stream.attribute()) || screen.bells() != from_stream.bells()) {
    return ::testing::AssertionFailure() << "the cursor, a visibility, the attribute or the bells differ";
  }
  return ::testing::AssertionSuccess();
}

// Runs a script of library operations once with the stream taken and once
// without; both screens must be the screen the stream makes.
::testing::AssertionResult direct_matches_stream(const std::function<void(platform::Library&)>& script) {
  // The script is run twice, here and on the library without a stream, so it must do the same both
  // times and keep no state between the runs.
  LibraryFixture streamed;
  script(streamed.lib);
  machine::TextScreen from_stream;
  from_stream.write(streamed.stream);

  machine::Machine machine;
  headless::ScriptDriver driver("");
  platform::Library lib(machine, driver);
  // If this machine streamed as well, both runs would work in the same way and their agreement
  // would say nothing about writing cells directly.
  if (machine.streaming()) return ::testing::AssertionFailure() << "a machine without listeners streams";
  script(lib);

  for (const machine::TextScreen* screen : {&streamed.machine.screen, &machine.screen}) {
    const char* const which = screen == &machine.screen ? "without the stream" : "with the stream";
    ::testing::AssertionResult same = same_screen(*screen, from_stream);
    if (!same) return ::testing::AssertionFailure() << which << ": " << same.message();
  }
  return ::testing::AssertionSuccess();
}

// The same operations go to a library whose stream is taken and to one
// whose stream is not; the stream's screen is made from the bytes taken.
struct StreamedAndDirect {
  LibraryFixture streamed;
  // machine and driver stand before direct because its initialiser uses them, and members are
  // built in the order of their declaration.
  machine::Machine machine;
  headless::ScriptDriver driver{""};
  platform::Library direct{machine, driver};
  machine::TextScreen from_stream;
};

// Calls on the program's own constant texts are kept without their bytes,
// whatever their length (a battle's line of commands is longer than the
// bytes a key holds). Again and again, in other colours, with numbers and
// texts that change (a buffer of the same place and size, other bytes), the
// rows say what the calls say, and the screen is the one their stream makes.
TEST(Console, ConstantFormatsOfAnyLengthAreWrittenAsTheCallsSay) {
  static const char kLongLine[] = "1:attack   2:fire_magic  3:ice_magic   4:drink potion  5:escape  6:pass";
  // sizeof counts the closing NUL, so the line has at least 70 characters. Shortening it further
  // stops the build instead of weakening the test unnoticed.
  static_assert(sizeof kLongLine > 70);
  static const char kLongFormat[] = "the first %d of the names, %s and a few more words";
  static const char* const kNames[] = {"alpha", "omega"};  // of one length: each covers the other
  std::array<char, 6> changing{"gamma"};
  const auto row_of = [](const machine::TextScreen& screen, int row) {
    std::string line;
    for (int column = 0; column < machine::kColumns; ++column) line += static_cast<char>(screen.at(column, row).first);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  StreamedAndDirect both;
  auto& [streamed, machine, driver, direct, from_stream] = both;
  for (int round = 0; round < 8; ++round) {
    // The number repeats every three rounds and the name every two, so rounds 6 and 7 make the
    // same calls on row 10 as rounds 0 and 1, but in other colours. Text kept from the earlier
    // call must not bring its old colour along.
    const int number = round % 3;
    changing[0] = static_cast<char>('a' + round);
    for (platform::Library* lib : {&streamed.lib, &direct}) {
      lib->set_color(platform::MODE_PLAIN, static_cast<std::int16_t>(round % 8));
      lib->locate(0, static_cast<std::int16_t>(round));
      lib->print(kLongLine);
      // Rows 10 and 20 are written over without being cleared. The number has one digit and the
      // texts are of one length, so no old characters are left behind for row_of to pick up.
      lib->locate(0, 10);
      lib->print(kLongFormat, number, kNames[round % 2]);
      lib->locate(0, 20);
      lib->print(kLongFormat, number, changing.data());
    }
    from_stream.write(streamed.take_stream());
    const std::string first = "the first " + std::to_string(number) + " of the names, ";
    for (const machine::TextScreen* screen : {&streamed.machine.screen, &machine.screen, &from_stream}) {
      EXPECT_EQ(row_of(*screen, round), kLongLine) << "round " << round;
      EXPECT_EQ(row_of(*screen, 10), first + kNames[round % 2] + " and a few more words") << "round " << round;
      EXPECT_EQ(row_of(*screen, 20), first + changing.data() + " and a few more words") << "round " << round;
    }
    ASSERT_TRUE(same_screen(machine.screen, from_stream)) << "round " << round;
  }
}

// With nobody taking the stream the operations change the cells without
// making any bytes; the screen must be the one the stream would have made,
// also where a text leaves a pair or a sequence open for the next operation.
TEST(Console, WithoutAStreamTheCellsAreThoseTheStreamWouldMake) {
  using Script = void (*)(platform::Library&);
  // Lambdas without captures turn into plain function pointers. Each script therefore builds its
  // data inside, and both runs start from the same values.
  const Script scripts[] = {
      [](platform::Library& lib) { lib.print("\x82%d", 5); },
      [](platform::Library& lib) { lib.print("\x82%s|", "A"); },
      [](platform::Library& lib) { lib.print("ab\x82%c", 0x9F); },
      [](platform::Library& lib) {
        lib.print("ab\x82");
        lib.locate(3, 3);
        lib.print("c");
      },
      [](platform::Library& lib) {
        lib.print("x\x1b[");
        lib.set_color(MODE_REVERSE, 2);
        lib.print("y");
      },
      [](platform::Library& lib) {
        // Every operation in this script comes just after a lone lead byte or an unfinished escape
        // sequence, so its own bytes meet a stream that is still waiting for more.
        lib.print("\x82");
        lib.buzzer(1);
        lib.print("\x1b");
        lib.show_cursor(0);
        lib.print("\x1b[>");
        lib.show_function_row(0);
        lib.print("\x82");
        lib.clear_to_end();
        lib.print("\x1b");
        lib.clear_screen();
        lib.print("z");
      },
      [](platform::Library& lib) { lib.print("%40d|%300d|%5s|%-3d", 7, -8, "ab", 9); },
      [](platform::Library& lib) {
        // A two-byte character takes two cells and meets the right edge here: the first one starts
        // in column 79, and in the second print the a fills column 78 so that the pair again
        // starts in column 79.
        lib.locate(79, 0);
        lib.print("あい"_sj);
        lib.locate(78, 2);
        lib.print("a%sb", "う"_sj);
      },
      [](platform::Library& lib) {
        lib.locate(0, 22);
        lib.put_line("one\n\ntwo");
        lib.write_text("three\nfour\n");
        lib.print("%d\n%s\n", 1, "x\ny");
      },
      [](platform::Library& lib) {
        lib.locate(3, 24);  // the function row is shown: the cursor stays above it
        lib.print("a");
        lib.show_function_row(0);
        lib.locate(3, 24);
        lib.print("b");
        lib.show_cursor(1);
      },
      [](platform::Library& lib) {
        lib.set_color(MODE_BLINK, 5);
        lib.print("50%%, %5, %q, %");
      },
      [](platform::Library& lib) {
        lib.locate(5, 5);
        // The text itself clears the screen and moves the cursor. The a is wiped, and 2;3 counts
        // from one with the row first, so the c belongs at column 2, row 1.
        lib.print("a\x1b*b\x1b[2;3Hc\x07");
        lib.print("\x1b[5;32m%d\x1b[0J", 42);
      },
      [](platform::Library& lib) {
        // The same buffer printed again after its bytes changed.
        std::array<char, 8> buffer = {'a', 'b', 'c', '\0'};
        std::int16_t row = 3;
        // All five texts have three bytes, so the address and size of the buffer's text stay the
        // same and a kept result can be told from a new one just by the bytes. From column 77
        // three plain characters end exactly at column 79, and the second print goes on from
        // there.
        for (const char* next : {"abc", "x\x1b*", "x\x82\xa0", "\x82\xa0y", "abd"}) {
          std::memcpy(buffer.data(), next, std::strlen(next) + 1);
          lib.locate(77, row);
          lib.print(std::string_view(buffer.data(), 3));
          lib.print("%s", buffer.data());
          row = static_cast<std::int16_t>(row + 2);
        }
      },
      [](platform::Library& lib) {
        for (int i = 0; i < 30; ++i) lib.print("行%2dです\n"_sj, i);
        lib.locate(10, 10);
        // From column 10 the 600 characters fill the 70 cells left on row 10, six whole rows, and
        // 50 cells of row 17.
        lib.print("%s", std::string(600, 'x').c_str());
      },
  };
  for (std::size_t i = 0; i < std::size(scripts); ++i) EXPECT_TRUE(direct_matches_stream(scripts[i])) << "script " << i;
}

// The same for random scripts: every operation, arguments in and out of
// range, formats with conversions, cut conversions, controls, escape
// sequences, lone and cut Shift-JIS pairs.
TEST(Console, WithoutAStreamRandomScriptsGiveTheScreenTheirStreamMakes) {
  // Pieces are joined with no regard for their borders, which makes cases that none of them holds
  // alone: "\x82" before "a" gives a pair with an ordinary letter as its second byte, and
  // "\x1b[5;3" before "%d" a sequence whose digits come from an argument.
  const std::string pieces[] = {"a",       "xyz ",     std::string("あい"_sj),
                                "\x82",    "\x82\xa0", "\x81",
                                "%d",      "%3d",      "%s",
                                "%5s",     "%c",       "%%",
                                "%",       "%7",       "%q",
                                "\n",      "\r",       "\x07",
                                "\x08",    "\t",       "\x1b",
                                "\x1b[",   "\x1b[5;3", "\x1b*",
                                "\x1b[0J", "\x1b[>5",  "\x1b[12;40H",
                                "\x7f",    "\xff",     "\xa0",
                                "\xe0"};
  const std::string args[] = {"", "b", std::string("かな"_sj), "\x82", "\x1b[", "x\ny", std::string(90, 'w')};
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // The sequence of mt19937 is fixed by the standard, while the results of the library's
    // distributions are not. Taking the remainder keeps the script of a seed the same on every
    // platform, so a seed named in a failure can be run again.
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    std::array<std::string, 6> formats;
    for (std::string& format : formats) {
      for (int k = below(6); k >= 0; --k) format += pieces[below(std::size(pieces))];
    }
    // All random choices are made while this list is filled, none inside the steps. Drawing within
    // a step would give the two runs different scripts.
    std::vector<std::function<void(platform::Library&)>> steps;
    for (int step = 0; step < 60; ++step) {
      switch (below(9)) {
        case 0: {
          // Columns run from -2 to 81 and rows from -2 to 25, so some calls are refused. The same
          // holds below for mode 3 and colour 8.
          const auto column = static_cast<std::int16_t>(below(84) - 2);
          const auto row = static_cast<std::int16_t>(below(28) - 2);
          steps.emplace_back([=](platform::Library& lib) { lib.locate(column, row); });
          break;
        }
        case 1: {
          const auto mode = static_cast<std::int16_t>(below(4));
          const auto color = static_cast<std::int16_t>(below(9));
          steps.emplace_back([=](platform::Library& lib) { lib.set_color(mode, color); });
          break;
        }
        case 2: {
          const auto flag = static_cast<std::int16_t>(below(2));
          const bool cursor = below(2) == 0;
          steps.emplace_back([=](platform::Library& lib) {
            if (cursor) {
              lib.show_cursor(flag);
            } else {
              lib.show_function_row(flag);
            }
          });
          break;
        }
        case 3: {
          const int which = below(3);
          steps.emplace_back([=](platform::Library& lib) {
            if (which == 0) lib.buzzer(1);
            if (which == 1) lib.clear_screen();
            if (which == 2) lib.clear_to_end();
          });
          break;
        }
        default: {
          // Formats from a small pool, so that the same text is printed
          // again at other places and in other states.
          const std::string& format = formats[below(std::size(formats))];
          const std::string& text = args[below(std::size(args))];
          const int number = below(200000) - 100000;
          const int kind = below(3);
          // format and text are held by reference, which is sound because formats and args outlive
          // steps. The number and the kind are locals of this block and have to be copied.
          steps.emplace_back([&format, &text, number, kind](platform::Library& lib) {
            // The kinds order their arguments differently, so a %d can meet a text and a %s a
            // number. With more conversions than arguments, the arguments also run out.
            if (kind == 0) lib.print(format, number, text, number & 0xFF);
            if (kind == 1) lib.print(format, text.c_str(), number);
            if (kind == 2) lib.put_line(format);
          });
        }
      }
    }
    EXPECT_TRUE(direct_matches_stream([&](platform::Library& lib) {
      for (const auto& step : steps) step(lib);
    })) << "seed "
        << seed;
  }
}

// What print(format, number, text) writes, worked out here on its own.
std::string reference_print(std::string_view format, int number, const char* text) {
  std::string out;
  std::size_t next = 0;  // the number first, then the text
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i] == '\n' ? std::string("\r\n") : std::string(1, format[i]);
      continue;
    }
    std::size_t j = i + 1;
    std::size_t width = 0;
    for (; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j) width = width * 10 + (format[j] - '0');
    // The format ended before a conversion letter, so the rest is copied as it stands: "ab%5"
    // gives "ab%5".
    if (j == format.size()) {
      out.append(format.substr(i));
      break;
    }
    const char conversion = format[j];
    std::string piece;
    if (conversion == '%') {
      piece = "%";
    } else if ((conversion == 'd' || conversion == 's' || conversion == 'c') && next < 2) {
      const bool is_text = next++ == 1;
      // A conversion that meets the wrong kind of argument still uses it up: %d gives 0 for the
      // text, %s gives nothing for the number, and the width is filled all the same. With 42 and
      // "ab", "%5d%sz" gives "   42abz", while "%s\n%3d" gives a line end and then "  0".
      if (conversion == 'd') piece = std::to_string(is_text ? 0 : number);
      if (conversion == 'c') piece = std::string(1, static_cast<char>(is_text ? 0 : number & 0xFF));
      if (conversion == 's' && is_text) piece = text;
      if (conversion != 'c' && piece.size() < width) piece.insert(0, width - piece.size(), ' ');
    } else {
      // An unknown letter, or a conversion after both arguments are used, is copied with its
      // percent sign and width.
      piece = format.substr(i, j - i + 1);
    }
    for (const char c : piece) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    i = j;
  }
  return out;
}

// What the same print call wrote is kept and written again, so the screen is
// checked after every operation, with calls that repeat: the same buffers as
// format and text with other bytes in them (of the same size), numbers from
// a few values, prints that reach column 79 or leave a pair or a sequence
// open, attribute changes between two identical prints.
TEST(Console, RepeatedPrintsGiveTheScreenTheirStreamMakesAfterEveryOperation) {
  // Formats of six bytes and texts of two, so that a new content keeps the
  // buffer's place and size.
  const std::string formats[] = {"ab%dcd", "\x82\xa0%d!\x82", "xy%s\x1b[", "%5d%sz",    std::string("あい%d"_sj),
                                 "%c%s%%", "\x82%d%s!",       "%s\n%3d",   "%d\x1b[3m", "a%d%s\n"};
  const std::string texts[] = {"ab", std::string("あ"_sj), "\x82x", "\n\n", "\x1b*", "%d", "\x9f\x40"};
  // refill_format copies six bytes whatever the string's length, so a shorter entry would be read
  // past its end and a longer one cut.
  for (const std::string& f : formats) ASSERT_EQ(f.size(), 6U) << f;
  for (const std::string& t : texts) ASSERT_EQ(t.size(), 2U) << t;
  const int numbers[] = {0, 7, -3, 42, 12345, 0x9F};
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    std::array<char, 6> format{};
    std::array<char, 3> text{};
    const auto refill_format = [&] { std::memcpy(format.data(), formats[below(std::size(formats))].data(), 6); };
    // Three bytes are copied, the two of the text and the NUL that std::string keeps after them,
    // so text.data() can be passed for %s. The format buffer has no NUL and is therefore handed
    // over as a view of six bytes.
    const auto refill_text = [&] { std::memcpy(text.data(), texts[below(std::size(texts))].data(), 3); };
    refill_format();
    refill_text();

    StreamedAndDirect both;
    auto& [streamed, machine, driver, direct, from_stream] = both;
    for (int step = 0; step < 80; ++step) {
      std::function<void(platform::Library&)> operation;
      std::optional<std::string> expected;  // a print's stream
      switch (below(9)) {
        case 0: {
          // Often near the right edge, where a run ends the row.
          const auto column = static_cast<std::int16_t>(below(2) == 0 ? 70 + below(10) : below(80));
          const auto row = static_cast<std::int16_t>(below(25));
          operation = [=](platform::Library& lib) { lib.locate(column, row); };
          break;
        }
        case 1: {
          const auto mode = static_cast<std::int16_t>(below(3));
          const auto color = static_cast<std::int16_t>(below(8));
          operation = [=](platform::Library& lib) { lib.set_color(mode, color); };
          break;
        }
        // Refilling writes nothing to the console, so there is nothing to compare and the loop
        // goes on. The next print finds other bytes at the same address, where a result kept by
        // address and size alone would be out of date.
        case 2: refill_format(); continue;
        case 3: refill_text(); continue;
        case 4: {
          // A line of the text, with its NUL or without.
          const std::string_view line(text.data(), below(2) == 0 ? 2 : 3);
          expected.emplace();
          for (const char c : line) *expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
          *expected += "\r\n";
          // The view points into text and does not copy it. That works because both libraries run
          // the operation in this same step, before another refill can change the bytes.
          operation = [line](platform::Library& lib) { lib.put_line(line); };
          break;
        }
        default: {
          const int number = numbers[below(std::size(numbers))];
          const bool pool = below(3) == 0;
          const std::string& pooled = formats[below(std::size(formats))];
          const std::string_view shown = pool ? std::string_view(pooled) : std::string_view(format.data(), 6);
          expected = reference_print(shown, number, text.data());
          operation = [&text, number, shown](platform::Library& lib) { lib.print(shown, number, text.data()); };
        }
      }
      operation(streamed.lib);
      operation(direct);
      std::string written = streamed.take_stream();
      if (expected) {
        // Comparing screens alone would miss a wrong stream whenever the library's own screen was
        // wrong in the same way. The bytes are therefore held against an independent result first,
        // for prints and lines.
        ASSERT_EQ(written, *expected) << "seed " << seed << " step " << step;
      }
      from_stream.write(written);
      // Checking after every step names the first one that went wrong, and catches a wrong cell
      // that a later clear or print would have covered.
      ASSERT_TRUE(same_screen(streamed.machine.screen, from_stream))
          << "with the stream, seed " << seed << " step " << step;
      ASSERT_TRUE(same_screen(machine.screen, from_stream)) << "without the stream, seed " << seed << " step " << step;
    }
  }
}
