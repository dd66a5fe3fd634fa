/*
 * Pins the notice and status panels, partly as exact bytes and partly as text read back from the
 * screen. Each case sets the player and the maze directly, draws one panel and looks at fixed
 * columns: the abilities at column 0, level, experience and items at 40, the trap count at 60. The
 * stream checks catch changes in writing order, the screen checks show what is left after all
 * moves and overwrites.
 */
#include <gtest/gtest.h>

#include "game/world_fixture.hpp"

using zorka::CELL_TRAP;
using zorka::ITEM_CHARM;
using zorka::ITEM_DOPING;
using zorka::ITEM_SCOUTER;
using zorka::operator""_sj;
using namespace zorka::testing;

TEST(NoticePanel, WritesItsFourLinesExactly) {
  WorldHarness h;
  h.game.draw_notice_panel();
  const std::string expected = kPlainWhite + "\x1b[>5h" + at(60, 10) + std::string("このゲームの設定は"_sj) +
                               at(60, 11) + std::string("実在の人物・団体・"_sj) + at(60, 12) +
                               std::string("事件などとは、関係"_sj) + at(60, 13) + std::string("ありません。"_sj);
  EXPECT_EQ(h.take_stream(), expected);
  EXPECT_FALSE(h.machine.screen.cursor_visible());
}

TEST(StatusPanel, WritesEveryFieldInOrderForAFreshPlayer) {
  WorldHarness h;  // stamina 5: attack 10, defend 8; iq 4 * 2 + 4
  h.game.draw_status_panel();
  const std::string stream = h.take_stream();
  // The fixed-width numbers and names, in the panel's order.
  const std::string fields = at(0, 2) + "------ PLAYER's STATUS ------" + at(0, 3) + "HP/MAX   40/ 40" + at(0, 4) +
                             "ATTACK   10" + at(0, 5) + "DEFEND    8" + at(0, 6) + "IQ       12" + at(0, 7) +
                             "POTION    0" + at(0, 8) + "WEAPON  " + std::string("素手　　　　　　　　"_sj) + at(0, 9) +
                             "ARMOR   " + std::string("スッポンポン　　　　"_sj) + at(40, 3) + "LEVEL     1" +
                             at(40, 4) + "EXP       0" + at(40, 5) + "=== ITEM ===";
  const std::string head =
      at(2, 0) + kPlainWhite + at(2, 0) + std::string("ミルトラン・「ゾルカ」　第２章"_sj) + at(10, 1);
  ASSERT_EQ(stream.substr(0, head.size()), head);
  // The credit line stands between the title and the fields and ends the line.
  const std::size_t fields_at = stream.find(at(0, 2));
  // Must stop the test here, since substr with npos as its start would throw.
  ASSERT_NE(fields_at, std::string::npos);
  EXPECT_GT(fields_at, head.size());
  EXPECT_EQ(stream.substr(fields_at), fields);  // no items, no scouter: nothing after the item header
  // The title starts at column 2, so the first two cells stay blank.
  EXPECT_EQ(h.text_at(0, 0, 2), "  ");
  EXPECT_FALSE(h.row(1).empty());
  EXPECT_EQ(h.row(5), "DEFEND    8                             === ITEM ===");
  EXPECT_EQ(h.row(6), "IQ       12");
}

TEST(StatusPanel, FlushesTheTypeAheadAndLeavesTheLowerRowsAlone) {
  WorldHarness h;
  // A key typed before the panel is drawn must be gone afterwards, so it cannot answer the next
  // prompt.
  h.machine.keyboard.type('6');
  h.lib.locate(0, 18);
  h.lib.print("battle text");
  h.game.draw_status_panel();
  EXPECT_FALSE(h.machine.keyboard.has_char());
  EXPECT_EQ(h.row(18), "battle text");
  EXPECT_EQ(h.machine.screen.attribute().color, 7);
}

// An item's row is 6 plus its index, and a missing item leaves its row empty: with the first and
// third owned, row 7 is blank and nothing moves up.
TEST(StatusPanel, ShowsEachOwnedItemOnItsOwnRow) {
  struct Case {
    std::array<std::int16_t, 3> owned;
    std::array<std::string, 3> rows;  // columns 40.. of rows 6, 7, 8
  };
  const Case cases[] = {
      {{0, 0, 1}, {"", "", "９８神社のお守り"}},
      {{1, 0, 0}, {"ドーピングアイテム", "", ""}},
      {{1, 0, 1}, {"ドーピングアイテム", "", "９８神社のお守り"}},
  };
  for (const Case& c : cases) {
    WorldHarness h;
    h.game.player.has_item = c.owned;
    h.game.draw_status_panel();
    for (int i = 0; i < 3; ++i) {
      std::string shown = h.text_at(40, 6 + i, 40);
      // For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
      // string is erased.
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown, c.rows[static_cast<std::size_t>(i)]) << "row " << 6 + i;
    }
  }
}

// Diagonal squares and the player's own square do not count: five traps there give 0, and of (1,
// 0) and (1, 1) the first alone counts.
TEST(StatusPanel, CountsOnlyTheFourOrthogonalTraps) {
  struct Case {
    std::vector<std::pair<int, int>> traps;  // offsets from the player
    std::string shown;
  };
  const Case cases[] = {
      {{{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {0, 0}}, "周囲のワナの数： 0"},
      {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}, "周囲のワナの数： 4"},
      {{{1, 0}, {1, 1}}, "周囲のワナの数： 1"},
  };
  for (const Case& c : cases) {
    WorldHarness h;
    h.game.player.pos_x = 10;
    h.game.player.pos_y = 12;
    h.game.player.has_item[ITEM_SCOUTER] = 1;
    for (const auto& [dx, dy] : c.traps) h.game.cell(10 + dx, 12 + dy) = CELL_TRAP;
    h.game.draw_status_panel();
    EXPECT_EQ(h.text_at(60, 7, 18), c.shown);
    EXPECT_EQ(h.text_at(40, 7, 10), "スカウター");
  }
}

TEST(StatusPanel, WithoutTheScouterWritesNoTrapCount) {
  WorldHarness h;
  // This trap is right below the player at (1, 1), so a count would have something to show. Owning
  // the other two items makes the scouter the sole reason for its absence.
  h.game.cell(1, 2) = CELL_TRAP;
  h.game.player.has_item[ITEM_DOPING] = 1;
  h.game.player.has_item[ITEM_CHARM] = 1;
  h.game.draw_status_panel();
  EXPECT_FALSE(zorka::testing::contains(h.take_stream(), at(60, 7)));
}

TEST(StatusPanel, PrintsSignedAndWideNumbersInTheirFields) {
  WorldHarness h(5, 4, 4);
  h.game.player.armor = 4;
  h.game.player.defend = static_cast<std::int16_t>(-64 + 4);
  h.game.player.hp = 7;
  h.game.player.hp_max = 600;
  h.game.player.level = 40;
  h.game.player.exp = 30000;
  h.game.draw_status_panel();
  EXPECT_EQ(h.row(3), "HP/MAX    7/600                         LEVEL    40");
  // A number too wide for its field is not cut: a 0 ends the field at 11 columns, 30000 takes it
  // to 12.
  EXPECT_EQ(h.row(4).substr(40), "EXP    30000");
  EXPECT_EQ(h.text_at(0, 5, 11), "DEFEND  -60");
  EXPECT_EQ(h.text_at(0, 9, 28), "ARMOR   神々のヨロイ　　　　");
}
