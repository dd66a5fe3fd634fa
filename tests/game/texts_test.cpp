// The text sets: every text of every language fits the screen field that the
// original's layout gives it, keeps the original's printf conversions, and
// the English set is plain ASCII whose wrapped paragraphs break between words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.hpp"

namespace {

using zorka::english_texts;
using zorka::japanese_texts;
using zorka::kTextCount;
using zorka::TextId;
using zorka::TextSet;
using enum zorka::TextId;

// What a "%s" in the text stands for.
enum class Arg { none, monster, weapon, armor, item };

// Where a text goes: it starts at `column` and must end by `column + width`.
// A width of 0 marks a paragraph that the console wraps (checked apart).
struct Field {
  TextId id;
  int column;
  int width;
  Arg arg = Arg::none;
};

constexpr int kRow = 80;

// One entry per text. The widths are those of the layout: the other fields on
// the same row, the echo or the label written behind a text, the panel
// columns (left block 0..39, right block 40..59, notice and trap count from
// column 60, the notice 18 columns wide).
const Field kFields[] = {
    {MAP_MAKING, 20, 12},           // the original's width; it stays until the title screen clears it
    {TITLE_SERIES, 12, kRow - 12},  // the three pieces together: see below
    {TITLE_NAME, 12, kRow - 12},
    {TITLE_CHAPTER, 12, kRow - 12},
    {TITLE_CREDIT, 10, kRow - 10},
    {ABILITY_RULE, 12, kRow - 12},
    {ABILITY_RANGE, 14, kRow - 14},
    {ABILITY_INTELLECT, 16, 6},  // the digit is echoed at column 22
    {ABILITY_STAMINA, 16, 6},
    {ABILITY_FORTUNE, 16, 6},
    {PROLOGUE_1, 0, kRow - 1},  // one row each; a full row would leave an empty one behind
    {PROLOGUE_2, 0, kRow - 1},
    {PROLOGUE_3, 0, 0},
    {PROLOGUE_4, 0, kRow - 1},
    {PROLOGUE_5, 0, 0},
    {PROLOGUE_6, 0, kRow - 1},
    {PROLOGUE_7, 0, kRow - 1},
    {PANEL_TITLE, 2, kRow - 2},
    {PANEL_CREDIT, 10, kRow - 10},
    {PANEL_HEADING, 0, 40},
    {PANEL_HP, 0, 40},
    {PANEL_ATTACK, 0, 40},
    {PANEL_DEFEND, 0, 40},
    {PANEL_IQ, 0, 40},
    {PANEL_POTION, 0, 40},
    {PANEL_WEAPON, 0, 36, Arg::weapon},  // a pick-up blanks columns 6..35 before the redraw
    {PANEL_ARMOR, 0, 36, Arg::armor},
    {PANEL_LEVEL, 40, 20},
    {PANEL_EXP, 40, 20},
    {PANEL_ITEMS, 40, 20},
    {PANEL_TRAPS, 60, 20},
    {NOTICE_1, 60, 18},
    {NOTICE_2, 60, 18},
    {NOTICE_3, 60, 18},
    {NOTICE_4, 60, 18},
    // Names: weapons and armours exactly fill their 20 columns (checked below).
    {WEAPON_0, 8, 20},
    {WEAPON_1, 8, 20},
    {WEAPON_2, 8, 20},
    {WEAPON_3, 8, 20},
    {WEAPON_4, 8, 20},
    {WEAPON_5, 8, 20},
    {WEAPON_6, 8, 20},
    {WEAPON_7, 8, 20},
    {ARMOR_0, 8, 20},
    {ARMOR_1, 8, 20},
    {ARMOR_2, 8, 20},
    {ARMOR_3, 8, 20},
    {ARMOR_4, 8, 20},
    {ARMOR_5, 8, 20},
    {ITEM_0, 40, 20},  // the scouter's row also holds the trap count at column 60
    {ITEM_1, 40, 20},
    {ITEM_2, 40, 20},
    {MONSTER_1, 0, 20},  // the widest Japanese name; the battle lines are measured with it
    {MONSTER_2, 0, 20},
    {MONSTER_3, 0, 20},
    {MONSTER_4, 0, 20},
    {MONSTER_5, 0, 20},
    {MONSTER_6, 0, 20},
    {MONSTER_7, 0, 20},
    {MONSTER_8, 0, 20},
    {MONSTER_9, 0, 20},
    {MONSTER_10, 0, 20},
    {COMMAND_HEADING, 0, kRow},
    {COMMAND_PROMPT, 0, 10},  // the command's label is written from column 9, over the "?"
    {EXPLORE_MOVES, 0, kRow},
    {EXPLORE_ITEMS, 0, kRow},
    {MOVE_NORTH, 9, kRow - 9},
    {MOVE_SOUTH, 9, kRow - 9},
    {MOVE_WEST, 9, kRow - 9},
    {MOVE_EAST, 9, kRow - 9},
    {MOVE_WALL, 9, kRow - 9},
    {POTION_USE, 9, kRow - 9},
    {POTION_NONE, 0, kRow},
    {SCOUTER_MISSING, 9, kRow - 9},
    {SCOUTER_USE, 9, kRow - 9},
    {SCOUTER_USING, 0, 60},  // rows 10 to 14, left of the notice
    {SCOUTER_RESULT, 0, 60},
    {SCOUTER_DISTANCE, 0, 60},
    {SCOUTER_POSITION, 0, 60},
    {SCOUTER_CHARM, 0, 60},
    {TRAP_SPRUNG, 0, kRow},
    {ITEM_FOUND, 0, kRow, Arg::item},
    {WEAPON_OFFER, 0, kRow, Arg::weapon},
    {ARMOR_OFFER, 0, kRow, Arg::armor},
    {PICK_UP_QUESTION, 0, 23},         // the answer is echoed at column 23
    {MONSTER_APPEARS, 20, kRow - 20},  // straight after the monster's name
    {BATTLE_COMMANDS, 0, kRow},
    {LABEL_ATTACK, 9, kRow - 9},
    {LABEL_FIRE, 9, kRow - 9},
    {LABEL_ICE, 9, kRow - 9},
    {LABEL_POTION, 9, kRow - 9},
    {LABEL_ESCAPE, 9, kRow - 9},
    {LABEL_PASS, 9, kRow - 9},
    {ATTACK_ANNOUNCE, 0, 14},  // a critical hit is written from column 14
    {FIRE_ANNOUNCE, 0, kRow},
    {ICE_ANNOUNCE, 0, kRow},
    {ATTACK_MISSED, 0, kRow},
    {CRITICAL_HIT, 14, kRow - 14},
    {DAMAGE_DEALT, 0, kRow, Arg::monster},
    {SPELL_FAILED, 0, kRow},
    {BATTLE_NO_POTION, 0, kRow},
    {BATTLE_HP_RESTORED, 0, kRow},
    {ESCAPE_DONE, 0, kRow},
    {ESCAPE_FAILED, 0, kRow},
    {PASS_TAUNT, 0, kRow},
    {MONSTER_ATTACK, 0, kRow, Arg::monster},
    {MONSTER_FIRE, 0, kRow, Arg::monster},
    {MONSTER_ICE, 0, kRow, Arg::monster},
    {MONSTER_HEALED, 0, kRow, Arg::monster},
    {MONSTER_MISSED, 0, kRow, Arg::monster},
    {MONSTER_SPELL_FAILED, 0, kRow, Arg::monster},
    {DAMAGE_TAKEN, 0, kRow, Arg::monster},
    {MONSTER_DEFEATED, 0, kRow, Arg::monster},
    {EXP_GAINED, 0, kRow},
    {POTION_FOUND, 0, kRow},
    {LEVEL_UP, 0, kRow},
    {VICTORY_ARRIVED, 0, kRow},
    {VICTORY_COLD_EYES, 0, 0},  // with the punchline: see below
    {VICTORY_PUNCHLINE, 0, 0},
    {DEATH, 0, kRow},
    {FAREWELL, 0, kRow},  // each of its two lines; the credit follows the second
    {FAREWELL_CREDIT, 13, kRow - 13},
    {PROMPT_SPACE, 6, kRow - 6},
    {PROMPT_RETURN, 6, kRow - 6},
};

const TextSet* const kSets[] = {&japanese_texts, &english_texts};

std::string set_name(const TextSet& set) { return std::string(set.code()); }

std::vector<std::string_view> names_of(const TextSet& set, Arg arg) {
  const auto run = [&set](TextId first, int count) {
    std::vector<std::string_view> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.push_back(set.nth(first, i));
    return names;
  };
  switch (arg) {
    case Arg::monster: return run(MONSTER_1, 10);
    case Arg::weapon: return run(WEAPON_0, 8);
    case Arg::armor: return run(ARMOR_0, 6);
    case Arg::item: return run(ITEM_0, 3);
    case Arg::none: break;
  }
  return {};
}

// The conversions of a format, in order: "d", "3d", "s", "c".
std::vector<std::string> conversions(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j < text.size()) out.emplace_back(text.substr(i + 1, j - i));
    i = j;
  }
  return out;
}

// Columns taken by the widest line of `text` once printed: a byte is one
// column (a Shift-JIS pair two), %Nd at least N digits and at most six
// columns, %s the widest name it may stand for, %c one.
int widest_line(std::string_view text, const TextSet& set, Arg arg) {
  std::size_t widest_name = 0;
  for (const std::string_view name : names_of(set, arg)) widest_name = std::max(widest_name, name.size());
  int widest = 0;
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      column = 0;
      continue;
    }
    if (text[i] == '%') {
      std::size_t j = i + 1;
      int digits = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') digits = digits * 10 + (text[j++] - '0');
      const char conversion = j < text.size() ? text[j] : '\0';
      column += conversion == 'd' ? (digits > 0 ? digits : 6) : conversion == 's' ? static_cast<int>(widest_name) : 1;
      i = j;
    } else {
      ++column;
    }
    widest = std::max(widest, column);
  }
  return widest;
}

// Lays out `text` from `column` as the console wraps it at column 80; each
// row break must fall between two words: a blank ends the row and the next
// row starts with a letter. Returns the rows taken.
int rows_wrapped_between_words(std::string_view text, int column, const std::string& what) {
  int rows = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ++column;
    if (column == kRow && i + 1 < text.size()) {
      EXPECT_EQ(text[i], ' ') << what << ": a word runs over the row's end at byte " << i;
      EXPECT_NE(text[i + 1], ' ') << what << ": a row starts with a blank at byte " << i + 1;
      column = 0;
      ++rows;
    }
  }
  return rows;
}

const Field& field_of(TextId id) {
  return *std::find_if(std::begin(kFields), std::end(kFields), [id](const Field& f) { return f.id == id; });
}

TEST(Texts, EveryTextHasOneField) {
  std::vector<int> seen(kTextCount, 0);
  for (const Field& f : kFields) ++seen[static_cast<std::size_t>(f.id)];
  for (std::size_t i = 0; i < kTextCount; ++i) {
    EXPECT_EQ(seen[i], 1) << zorka::text_id_name(static_cast<TextId>(i));
  }
}

TEST(Texts, EveryTextFitsItsField) {
  for (const TextSet* set : kSets) {
    for (const Field& f : kFields) {
      if (f.width == 0) continue;
      const std::string_view text = (*set)[f.id];
      EXPECT_FALSE(text.empty()) << set_name(*set) << " " << zorka::text_id_name(f.id);
      EXPECT_LE(widest_line(text, *set, f.arg), f.width)
          << set_name(*set) << " " << zorka::text_id_name(f.id) << " '" << text << "' at column " << f.column;
      EXPECT_LE(f.column + f.width, kRow) << zorka::text_id_name(f.id);
    }
  }
}

TEST(Texts, TranslationKeepsTheConversionsAndTheLineBreaks) {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    const std::string_view ja = japanese_texts[id];
    const std::string_view en = english_texts[id];
    EXPECT_EQ(conversions(en), conversions(ja)) << zorka::text_id_name(id);
    EXPECT_EQ(std::count(en.begin(), en.end(), '\n'), std::count(ja.begin(), ja.end(), '\n'))
        << zorka::text_id_name(id);
  }
}

TEST(Texts, EnglishIsPlainAscii) {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    for (const char c : english_texts[id]) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte == '\n') << zorka::text_id_name(id) << " has byte " << +byte;
    }
  }
}

TEST(Texts, NamesFillOrFitTheirPanelFields) {
  for (const TextSet* set : kSets) {
    // A new weapon or armour is printed over the old one: every name is
    // exactly as wide as the field, padded at its end.
    for (const Arg arg : {Arg::weapon, Arg::armor}) {
      for (const std::string_view name : names_of(*set, arg)) {
        EXPECT_EQ(name.size(), 20U) << set_name(*set) << " '" << name << "'";
      }
    }
    for (const Arg arg : {Arg::monster, Arg::item}) {
      for (const std::string_view name : names_of(*set, arg)) {
        EXPECT_EQ(name.find("  "), std::string_view::npos) << set_name(*set) << " '" << name << "' is padded";
      }
    }
  }
}

TEST(Texts, TextsWrittenOverOthersCoverThem) {
  for (const TextSet* set : kSets) {
    const TextSet& t = *set;
    // The wall message replaces the move's label.
    for (const TextId move : {MOVE_NORTH, MOVE_SOUTH, MOVE_WEST, MOVE_EAST}) {
      EXPECT_GE(t[MOVE_WALL].size(), t[move].size()) << set_name(t) << " " << zorka::text_id_name(move);
    }
    // The reading's heading replaces "using the scouter".
    EXPECT_GE(t[SCOUTER_RESULT].size(), t[SCOUTER_USING].size()) << set_name(t);
    // Either prompt covers the other.
    EXPECT_EQ(t[PROMPT_SPACE].size(), t[PROMPT_RETURN].size()) << set_name(t);
    // The title line's three pieces, one after the other from column 12.
    EXPECT_LE(12 + t[TITLE_SERIES].size() + t[TITLE_NAME].size() + t[TITLE_CHAPTER].size(), 80U) << set_name(t);
    // The farewell credit follows "presented by." on the second line.
    const std::string_view farewell = t[FAREWELL];
    EXPECT_EQ(farewell.size() - farewell.find('\n') - 1, static_cast<std::size_t>(field_of(FAREWELL_CREDIT).column))
        << set_name(t);
  }
}

TEST(Texts, StoryTextsNameTheItemsAsTheTablesDo) {
  const auto trimmed = [](std::string_view name) {
    while (name.ends_with(' ')) name.remove_suffix(1);
    while (name.ends_with("\x81\x40")) name.remove_suffix(2);
    return name;
  };
  for (const TextSet* set : kSets) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE((*set)[PROLOGUE_3].find(set->nth(ITEM_0, i)), std::string_view::npos)
          << set_name(*set) << " item " << i;
    }
    EXPECT_NE((*set)[VICTORY_PUNCHLINE].find(trimmed((*set)[ARMOR_2])), std::string_view::npos) << set_name(*set);
  }
}

TEST(Texts, EnglishParagraphsWrapBetweenWords) {
  const TextSet& en = english_texts;
  for (const TextId id : {PROLOGUE_3, PROLOGUE_5}) {
    const std::string_view text = en[id];
    EXPECT_GT(text.size(), 80U) << zorka::text_id_name(id);
    EXPECT_NE(text.size() % 80, 0U) << zorka::text_id_name(id) << " would leave an empty row behind its line break";
    rows_wrapped_between_words(text, 0, std::string(zorka::text_id_name(id)));
  }
  // The punchline follows the cold eyes on the same line, after the pause.
  const std::string ending = std::string(en[VICTORY_COLD_EYES]) + std::string(en[VICTORY_PUNCHLINE]);
  EXPECT_LE(rows_wrapped_between_words(ending, 0, "victory ending"), 23);  // above the prompt row
}

TEST(Texts, LanguagesByCode) {
  EXPECT_EQ(zorka::language_from_code("en"), zorka::Language::en);
  EXPECT_EQ(zorka::language_from_code("ja"), zorka::Language::ja);
  EXPECT_EQ(zorka::language_from_code("EN"), std::nullopt);
  EXPECT_EQ(zorka::language_from_code(""), std::nullopt);
  EXPECT_EQ(&zorka::text_set(zorka::Language::en), &english_texts);
  EXPECT_EQ(zorka::language_code(zorka::Language::ja), "ja");
}

}  // namespace
