// The fixed tables: every name's exact Shift-JIS bytes, and the bonuses.
#include <gtest/gtest.h>

#include <string_view>

#include "game/game_harness.hpp"

using zorka::testing::GameHarness;

namespace {

// The bytes are spelled as hex escapes, so comparing them does not depend on the encoding this
// source is saved or compiled in.
struct Name {
  std::string_view bytes;
  int trailing_spaces;  // full-width spaces (81h 40h) that fill it to 20 bytes
};

// Strips one byte pair at a time from the end of its own copy of the view and stops at the first
// pair that is not 81h 40h. Pairs line up with characters because the names are made of two-byte
// characters only.
int trailing_full_width_spaces(std::string_view name) {
  int count = 0;
  // The size test must come first: on a shorter view, size() - 2 would wrap round and substr would
  // throw.
  while (name.size() >= 2 && name.substr(name.size() - 2) == "\x81\x40") {
    name.remove_suffix(2);
    ++count;
  }
  return count;
}

}  // namespace

TEST(Tables, WeaponAndArmourNamesAreTwentyBytesOfShiftJis) {
  GameHarness h;
  // A row's position is the weapon's number, and the loop below needs at least WEAPON_COUNT rows.
  // Row 1, for example, has six characters of two bytes and four spaces: 12 + 8 = 20.
  const Name weapons[] = {
      {"\x91\x66\x8e\xe8\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40", 8},  // 素手
      {"\x8a\xdb\x82\xdf\x82\xbd\x90\x56\x95\xb7\x8e\x86\x81\x40\x81\x40\x81\x40\x81\x40", 4},  // 丸めた新聞紙
      {"\x83\x6f\x81\x5b\x83\x68\x83\x6a\x83\x62\x83\x4e\x83\x5a\x83\x43\x83\x6f\x81\x5b", 0},  // バードニックセイバー
      {"\x8b\xb0\x95\x7c\x82\xcc\x96\x82\x8c\x95\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40", 5},  // 恐怖の魔剣
      {"\x82\x50\x82\x4f\x82\x8b\x82\x87\x93\x53\x83\x41\x83\x8c\x83\x43\x81\x40\x81\x40", 2},  // １０ｋｇ鉄アレイ
      {"\x8e\x4b\x82\xd1\x82\xbd\x93\xfa\x96\x7b\x93\x81\x81\x40\x81\x40\x81\x40\x81\x40", 4},  // 錆びた日本刀
      {"\x82\x51\x96\x7b\x82\xc5\x90\xe7\x89\x7e\x82\xcc\x95\xa8\x8a\xb1\x82\xb5\x8a\xc6", 0},  // ２本で千円の物干し竿
      {"\x90\xed\x93\xac\x97\xcd\x82\x50\x82\x4f\x82\x4f\x96\x9c\x82\xcc\x95\x90\x8a\xed", 0},  // 戦闘力１００万の武器
  };
  const Name armours[] = {
      {"\x83\x58\x83\x62\x83\x7c\x83\x93\x83\x7c\x83\x93\x81\x40\x81\x40\x81\x40\x81\x40", 4},  // スッポンポン
      {"\x82\x73\x83\x56\x83\x83\x83\x63\x81\x95\x83\x70\x83\x93\x83\x63\x81\x40\x81\x40", 2},  // Ｔシャツ＆パンツ
      {"\x90\xb9\x83\x41\x83\x93\x83\x69\x8f\x97\x8a\x77\x89\x80\x82\xcc\x90\xa7\x95\x9e", 0},  // 聖アンナ女学園の制服
      {"\x8e\x6a\x8f\xe3\x8d\xc5\x8b\xad\x82\xcc\x96\x68\x8b\xef\x81\x40\x81\x40\x81\x40", 3},  // 史上最強の防具
      {"\x90\x5f\x81\x58\x82\xcc\x83\x88\x83\x8d\x83\x43\x81\x40\x81\x40\x81\x40\x81\x40", 4},  // 神々のヨロイ
      {"\x82\x72\x82\x6c\x82\xcc\x8f\x97\x89\xa4\x97\x6c\x83\x4f\x83\x62\x83\x59\x81\x40", 1},  // ＳＭの女王様グッズ
  };
  for (int i = 0; i < zorka::WEAPON_COUNT; ++i) {
    const std::string_view name = h.game.weapon_name[static_cast<std::size_t>(i)];
    EXPECT_EQ(name, weapons[i].bytes) << "weapon " << i;
    // Since the name has just been compared with the row, this also catches a mistyped row.
    EXPECT_EQ(name.size(), 20U) << "weapon " << i;
    EXPECT_EQ(trailing_full_width_spaces(name), weapons[i].trailing_spaces) << "weapon " << i;
    // Reads one byte past the view, so the name must lie in longer, terminated storage; a
    // string_view alone does not promise that. data() is used because indexing the view at its
    // size is not allowed.
    EXPECT_EQ(name.data()[20], '\0') << "weapon " << i;  // printable with %s
  }
  for (int i = 0; i < zorka::ARMOR_COUNT; ++i) {
    const std::string_view name = h.game.armor_name[static_cast<std::size_t>(i)];
    EXPECT_EQ(name, armours[i].bytes) << "armour " << i;
    EXPECT_EQ(name.size(), 20U) << "armour " << i;
    EXPECT_EQ(trailing_full_width_spaces(name), armours[i].trailing_spaces) << "armour " << i;
    EXPECT_EQ(name.data()[20], '\0') << "armour " << i;
  }
}

TEST(Tables, SpecialItemNamesHaveNoTrailingSpaces) {
  GameHarness h;
  const std::string_view items[] = {
      "\x83\x68\x81\x5b\x83\x73\x83\x93\x83\x4f\x83\x41\x83\x43\x83\x65\x83\x80",  // ドーピングアイテム
      "\x83\x58\x83\x4a\x83\x45\x83\x5e\x81\x5b",                                  // スカウター
      "\x82\x58\x82\x57\x90\x5f\x8e\xd0\x82\xcc\x82\xa8\x8e\xe7\x82\xe8",          // ９８神社のお守り
  };
  for (int i = 0; i < zorka::SPECIAL_ITEM_COUNT; ++i) {
    // Equality includes the length, so a padded name would fail here.
    EXPECT_EQ(h.game.special_item_name[static_cast<std::size_t>(i)], items[i]) << "item " << i;
  }
  // These constants must follow the order of the names above.
  EXPECT_EQ(zorka::ITEM_DOPING, 0);
  EXPECT_EQ(zorka::ITEM_SCOUTER, 1);
  EXPECT_EQ(zorka::ITEM_CHARM, 2);
}

TEST(Tables, BonusesAreExactlyAsListed) {
  GameHarness h;
  // Bonuses stand in the order of the names, so weapon 2 adds 256. The parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(h.game.weapon_attack, (std::array<std::int16_t, 8>{5, 6, 256, 0, 25, 1, 14, 80}));
  EXPECT_EQ(h.game.armor_defend, (std::array<std::int16_t, 6>{3, 13, 45, 128, -64, 30}));
  // The same -64 seen as an unsigned 16-bit word: 65536 - 64 = 65472 = FFC0h.
  EXPECT_EQ(static_cast<std::uint16_t>(h.game.armor_defend[4]), 0xFFC0);
  EXPECT_EQ(zorka::ARMOR_UNIFORM, 2);
}

TEST(Tables, GameStartValues) {
  GameHarness h;
  // The abilities are set before init_player() because attack, defend and iq are worked out from
  // them.
  h.game.player.intellect = 2;
  h.game.player.stamina = 9;
  h.game.player.fortune = 2;
  // Starts with all items held, so that the zeros checked at the end show a real reset.
  h.game.player.has_item = {1, 1, 1};
  h.game.init_player();
  const zorka::PlayerState& p = h.game.player;
  EXPECT_EQ(p.pos_x, 1);
  EXPECT_EQ(p.pos_y, 1);
  EXPECT_EQ(p.attack, 14);  // stamina + bare hands' 5
  // The 3 is the bonus of armour 0: 9 + 3 = 12.
  EXPECT_EQ(p.defend, 12);  // stamina + 3
  EXPECT_EQ(p.iq, 6);       // intellect * 2 + fortune
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.exp, 0);
  EXPECT_EQ(p.hp, 40);
  EXPECT_EQ(p.hp_max, 40);
  EXPECT_EQ(p.weapon, 0);
  EXPECT_EQ(p.armor, 0);
  EXPECT_EQ(p.potion, 0);
  EXPECT_EQ(p.moved, 0);
  EXPECT_EQ(p.has_item, (std::array<std::int16_t, 3>{0, 0, 0}));
}
