/*
 * Runs the screens around the game itself: title and ability entry, prologue, farewell, and the
 * two endings that lead into the farewell. Later screens clear earlier ones, so pages that do not
 * survive to the end are examined inside on_key_taken, which is called while the answered page is
 * still up. The key script must hold an answer for each prompt. The farewell ends the program by
 * an exception, so those tests run through exit_status and read the stream afterwards.
 */
#include <gtest/gtest.h>

#include "game/world_fixture.hpp"

using zorka::ARMOR_UNIFORM;
using zorka::operator""_sj;
using namespace zorka::testing;

namespace {
// Stops right before the credit name, which the tests check just for being there. The name is
// written in blinking mode.
const std::string kFarewellHead = "\x1b*" + sj("ばいばいき〜ん！"_sj) + "\r\npresented by.\x1b[m\x1b[5;36m";
// Undoes the console settings of a running game: function row and cursor are visible again and the
// colour is plain white.
const std::string kFarewellTail = "\x1b[>1l\x1b[>5l" + kPlainWhite;
}  // namespace

TEST(Title, DrawsTheTitleScreenAndTakesTheAbilities) {
  GameHarness h;
  // The a is echoed but not accepted, and the 5 is then written over it in the same column. 5 + 4
  // + 4 makes the required 13, and the space answers the closing prompt.
  h.keys(
      "a5"
      "4"
      "4"
      " ");
  h.game.title_and_creation();
  const std::string stream = collapse_polls(h.take_stream());
  const std::string head = "\x1b*\a" + at(12, 1) + "\x1b[m\x1b[33m" + sj("ミルトラン・"_sj) + "\x1b[m\x1b[35m" +
                           sj("「ゾルカ」"_sj) + kPlainWhite + sj("　第２章"_sj) + at(10, 3) + kPlainWhite;
  ASSERT_EQ(stream.substr(0, head.size()), head);
  EXPECT_TRUE(contains(stream, at(12, 8) + sj("知力・体力・時の運の３つに、合計１３ポイントの能力値を割り振るのだ"_sj) +
                                   at(14, 9) + sj("（各項目とも最小０、最大９）"_sj) + "\a" + at(0, 10) + "\x1b[0J" +
                                   "\x1b[>5l" + at(16, 10) + sj("知力　"_sj) + at(22, 10) + "a" + at(22, 10) + "5" +
                                   at(16, 11) + sj("体力　"_sj) + at(22, 11) + "4" + at(16, 12) + sj("時の運"_sj) +
                                   at(22, 12) + "4" + "\x1b[>5h\x1b[>5h\a" + at(6, 23)));
  EXPECT_EQ(h.row(1), "            ミルトラン・「ゾルカ」　第２章");
  // The machine's colour numbers differ from those in the escape sequences: 33 is stored as 6, 35
  // as 3 and 37 as 7.
  EXPECT_EQ(h.machine.screen.at(12, 1).attr.color, 6);
  EXPECT_EQ(h.machine.screen.at(24, 1).attr.color, 3);
  EXPECT_EQ(h.machine.screen.at(34, 1).attr.color, 7);
  EXPECT_FALSE(h.row(3).empty());
  EXPECT_EQ(h.row(10), "                知力　5");
  EXPECT_EQ(h.row(12), "                時の運4");
  EXPECT_FALSE(h.machine.screen.cursor_visible());
  // init_player has run.
  const auto& p = h.game.player;
  EXPECT_EQ(p.intellect, 5);
  EXPECT_EQ(p.stamina, 4);
  EXPECT_EQ(p.fortune, 4);
  EXPECT_EQ(p.hp, 40);
  // With intellect 5, stamina 4 and fortune 4: attack is stamina + 5 = 9, defend stamina + 3 = 7,
  // and iq twice the intellect plus fortune = 14.
  EXPECT_EQ(p.attack, 4 + 5);
  EXPECT_EQ(p.defend, 4 + 3);
  EXPECT_EQ(p.iq, 5 * 2 + 4);
  EXPECT_EQ(p.pos_x, 1);
  EXPECT_EQ(p.level, 1);
}

TEST(Title, AsksAllThreeAgainUntilTheSumIsThirteen) {
  struct Case {
    std::string keys;
    int asks;
    std::array<int, 3> abilities;
  };
  // Sums too high and too low are both refused: 999 gives 27, 000 gives 0, 111 gives 3 and 555
  // gives 15. Letters are skipped without using up one of the three places, so a1b3x9 is read as
  // 1, 3, 9.
  const Case cases[] = {
      {"940 ", 1, {9, 4, 0}},
      {"999940 ", 2, {9, 4, 0}},
      {"000a1b3x9 ", 2, {1, 3, 9}},  // no digit is kept from a refused entry
      {"111"
       "555"
       "337 ",
       3,
       {3, 3, 7}},
  };
  for (const Case& c : cases) {
    GameHarness h;
    h.keys(c.keys);
    h.game.enter_abilities();
    const std::string stream = h.take_stream();
    // This sequence opens an entry, so its count is the number of times the abilities were asked
    // for.
    EXPECT_EQ(occurrences(stream, "\a" + at(0, 10) + "\x1b[0J\x1b[>5l"), c.asks) << c.keys;
    EXPECT_EQ(count_bells(stream), c.asks + 1) << "one per entry and the space prompt's";
    EXPECT_EQ(h.game.player.intellect, c.abilities[0]);
    EXPECT_EQ(h.game.player.stamina, c.abilities[1]);
    EXPECT_EQ(h.game.player.fortune, c.abilities[2]);
    // All keys used, none left over: the entry neither stops early nor reads past the space.
    EXPECT_EQ(h.driver.taken(), c.keys.size()) << "the entry ends with the space key";
  }
}

TEST(Prologue, ShowsTwoPagesWithTheirPausesAndPrompts) {
  GameHarness h;
  h.keys("\r\r");
  const auto start = h.machine.clock.seconds;
  std::int64_t first_page_end = 0;
  h.lib.on_key_taken = [&](std::uint8_t) {
    // Zero doubles as the mark that the first page is still up, so the return on the second page
    // skips these checks and leaves the recorded time alone.
    if (first_page_end == 0) {
      first_page_end = h.machine.clock.seconds;
      // Paragraphs 1 and 2 on a line each, 3 wrapped over two, an empty line, 4.
      EXPECT_EQ(h.row(0).rfind("　", 0), 0U);
      EXPECT_NE(h.row(1).rfind("　", 0), 0U);
      EXPECT_EQ(h.row(2).rfind("　「", 0), 0U);
      EXPECT_FALSE(h.row(3).empty());
      EXPECT_EQ(h.row(4), "");
      EXPECT_EQ(h.row(5).rfind("　", 0), 0U);
      EXPECT_EQ(h.row(6), "");
      EXPECT_EQ(h.row(23), "      リターンキーを押して下さい");
      EXPECT_TRUE(contains(h.row(2) + h.row(3), "スカウター"));
      EXPECT_TRUE(contains(h.row(2) + h.row(3), "ドーピングアイテム"));
      EXPECT_TRUE(contains(h.row(2) + h.row(3), "９８神社のお守り"));
    }
  };
  h.game.show_prologue();
  // The clock is read when the key is taken, so the 8 seconds are the first page's pauses and the
  // 5 below are the second's.
  EXPECT_EQ(first_page_end - start, 8);
  EXPECT_EQ(h.machine.clock.seconds - first_page_end, 5);
  // The second page: paragraph 5 over two lines, then 6 and 7.
  EXPECT_EQ(h.row(0).rfind("　", 0), 0U);
  EXPECT_FALSE(h.row(1).empty());
  EXPECT_NE(h.row(2).rfind("　", 0), 0U);
  EXPECT_NE(h.row(3).rfind("　", 0), 0U);
  EXPECT_FALSE(h.row(3).empty());
  EXPECT_EQ(h.row(4), "");
  const std::string stream = h.take_stream();
  EXPECT_EQ(stream.substr(0, 2 + kPlainWhite.size()), "\x1b*" + kPlainWhite);
  EXPECT_EQ(occurrences(stream, "\x1b*"), 2);
  // Five on the first page, counting the empty line, and three on the second. The two long
  // paragraphs wrap at the screen edge, which puts no line break in the stream.
  EXPECT_EQ(occurrences(stream, "\r\n"), 8) << "seven paragraphs and one empty line";
  EXPECT_EQ(occurrences(stream, "\r\n\r\n"), 1);
}

TEST(Farewell, RestoresTheConsoleAndEndsWithStatusZero) {
  GameHarness h;
  h.lib.set_color(zorka::platform::MODE_PLAIN, 7);
  // Drops the bytes of set_color, so the stream begins with the farewell's own output.
  h.take_stream();
  EXPECT_EQ(exit_status([&] { h.game.farewell(); }), 0);
  const std::string stream = h.take_stream();
  ASSERT_EQ(stream.substr(0, kFarewellHead.size()), kFarewellHead);
  // Guards the subtraction below, which would wrap around for a stream shorter than the tail.
  ASSERT_GE(stream.size(), kFarewellTail.size());
  EXPECT_EQ(stream.substr(stream.size() - kFarewellTail.size()), kFarewellTail);
  EXPECT_EQ(h.row(0), "ばいばいき〜ん！");
  EXPECT_GT(h.row(1).size(), std::string("presented by.").size()) << "a credit name follows";
  // "presented by." takes columns 0 to 12, so column 13 holds the first letter of the name.
  EXPECT_EQ(h.machine.screen.at(13, 1).attr.mode, zorka::machine::Mode::blink);
  EXPECT_EQ(h.machine.screen.at(13, 1).attr.color, 5);
  EXPECT_TRUE(h.machine.screen.cursor_visible());
  EXPECT_TRUE(h.machine.screen.function_row_visible());
}

TEST(DeathEnding, KeepsThePanelsAndEndsInTheFarewell) {
  WorldHarness h;
  h.game.player.hp = 0;
  h.game.draw_status_panel();
  h.lib.locate(0, 20);
  h.lib.print("battle");
  h.take_stream();
  h.keys("\r");
  std::string rows_before;
  h.lib.on_key_taken = [&](std::uint8_t) {
    // Copied while the prompt is up, because the farewell that follows clears the whole screen.
    rows_before = h.row(3);
    EXPECT_EQ(h.row(18), "あなたは、出口にたどりつく前に力つきて死にました。");
    // The text printed on row 20 is gone: the ending clears from row 18 down and leaves the panel
    // above it.
    EXPECT_EQ(h.row(20), "");
  };
  EXPECT_EQ(exit_status([&] { h.game.death_ending(); }), 0);
  EXPECT_EQ(rows_before.substr(0, 15), "HP/MAX    0/ 40");
  const std::string stream = collapse_polls(h.take_stream());
  const std::string expected = at(0, 18) + "\x1b[0J" + at(0, 18) +
                               sj("あなたは、出口にたどりつく前に力つきて死にました。"_sj) + "\x1b[>5h\a" + at(6, 23) +
                               sj("リターンキーを押して下さい"_sj) + kPlainWhite + kFarewellHead;
  EXPECT_EQ(stream.substr(0, expected.size()), expected);
}

TEST(VictoryEnding, PaintsAnnouncesJokesAndSaysFarewell) {
  WorldHarness h;
  h.game.player.armor = ARMOR_UNIFORM;
  // The space answers the prompt on the painted screen and the return the one on the announcement,
  // so the callback tells the two screens apart by the key.
  h.keys(" \r");
  std::vector<std::string> seen;
  h.lib.on_key_taken = [&](std::uint8_t key) {
    if (key == ' ') {
      const auto& cell = h.machine.screen.at(0, 0);
      EXPECT_EQ(cell.attr.mode, zorka::machine::Mode::reverse);
      EXPECT_EQ(cell.attr.color, 6);
      // Rows 0 to 23 are painted in full, so the last painted columns count as well as the first.
      EXPECT_EQ(h.machine.screen.at(79, 22).attr.mode, zorka::machine::Mode::reverse);
      EXPECT_EQ(h.machine.screen.at(0, 24).attr.mode, zorka::machine::Mode::plain) << "row 24 stays blank";
      EXPECT_EQ(h.machine.screen.at(6, 23).attr.mode, zorka::machine::Mode::reverse) << "the prompt in yellow too";
    } else {
      EXPECT_EQ(h.row(0), "あなたはついに出口にたどりつきました。");
      EXPECT_EQ(h.game.player.level, 100);
    }
  };
  const auto start = h.machine.clock.seconds;
  EXPECT_EQ(exit_status([&] { h.game.victory_ending(); }), 0);
  EXPECT_EQ(h.machine.clock.seconds - start, 22);
  const std::string stream = collapse_polls(h.take_stream());
  std::string painted = std::string(10, '\a') + "\x1b*\x1b[m\x1b[43m";
  // 24 rows of 80 blanks, each after its own move. Background 43 makes the blanks visible and is
  // stored as colour 6 in reverse mode.
  for (int row = 0; row < 24; ++row) painted += at(0, row) + std::string(80, ' ');
  painted += "\x1b[>5h\a" + at(6, 23) + sj("スペースキーを押して下さい"_sj) + kPlainWhite + "\x1b*" +
             sj("あなたはついに出口にたどりつきました。"_sj) + "\x1b[>5h\a" + at(6, 23) +
             sj("リターンキーを押して下さい"_sj) + kPlainWhite + "\x1b*" +
             sj("　…だが、冒険を終えたあなたを見る人々の目が冷たい。"_sj);
  ASSERT_EQ(stream.substr(0, painted.size()), painted);
  // The text between the pinned part and the next screen clear, with which the farewell begins.
  const std::string joke = stream.substr(painted.size(), stream.find("\x1b*", painted.size()) - painted.size());
  EXPECT_TRUE(contains(joke, sj("聖アンナ女学園の制服"_sj)));
  EXPECT_EQ(joke.find('\n'), std::string::npos);
  // The size is in bytes, two for each full-width character, and leaves out the opening sentence
  // already compared above.
  EXPECT_GT(joke.size(), 90U);
  EXPECT_LT(joke.size(), 160U);
  EXPECT_TRUE(contains(stream, kFarewellHead));
}
