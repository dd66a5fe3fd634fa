// The game's texts, one set per language. The game prints a text by its id;
// the set chosen when the Game is made decides which words appear. A set
// changes nothing else: every position, colour, pause, bell, key read and
// random draw is the same in every language.
//
// Texts are console bytes (Shift-JIS, where one byte is one column and a
// double-byte character two), so a text's width is its length in bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace zorka {

enum class Language : std::uint8_t { ja, en };

// Every text of the game, in the order the screens use them.
// clang-format off
#define ZORKA_TEXT_IDS(X) \
  /* while the maze is made, before the title */ \
  X(MAP_MAKING) \
  /* title screen and ability entry */ \
  X(TITLE_SERIES) X(TITLE_NAME) X(TITLE_CHAPTER) X(TITLE_CREDIT) X(ABILITY_RULE) X(ABILITY_RANGE) \
  X(ABILITY_INTELLECT) X(ABILITY_STAMINA) X(ABILITY_FORTUNE) \
  /* prologue, seven paragraphs on two pages */ \
  X(PROLOGUE_1) X(PROLOGUE_2) X(PROLOGUE_3) X(PROLOGUE_4) X(PROLOGUE_5) X(PROLOGUE_6) X(PROLOGUE_7) \
  /* status panel */ \
  X(PANEL_TITLE) X(PANEL_CREDIT) X(PANEL_HEADING) X(PANEL_HP) X(PANEL_ATTACK) X(PANEL_DEFEND) \
  X(PANEL_IQ) X(PANEL_POTION) X(PANEL_WEAPON) X(PANEL_ARMOR) X(PANEL_LEVEL) X(PANEL_EXP) \
  X(PANEL_ITEMS) X(PANEL_TRAPS) \
  /* notice panel */ \
  X(NOTICE_1) X(NOTICE_2) X(NOTICE_3) X(NOTICE_4) \
  /* names: weapons, armours, special items, monsters */ \
  X(WEAPON_0) X(WEAPON_1) X(WEAPON_2) X(WEAPON_3) X(WEAPON_4) X(WEAPON_5) X(WEAPON_6) X(WEAPON_7) \
  X(ARMOR_0) X(ARMOR_1) X(ARMOR_2) X(ARMOR_3) X(ARMOR_4) X(ARMOR_5) X(ITEM_0) X(ITEM_1) X(ITEM_2) \
  X(MONSTER_1) X(MONSTER_2) X(MONSTER_3) X(MONSTER_4) X(MONSTER_5) X(MONSTER_6) X(MONSTER_7) \
  X(MONSTER_8) X(MONSTER_9) X(MONSTER_10) \
  /* exploration */ \
  X(COMMAND_HEADING) X(COMMAND_PROMPT) X(EXPLORE_MOVES) X(EXPLORE_ITEMS) X(MOVE_NORTH) \
  X(MOVE_SOUTH) X(MOVE_WEST) X(MOVE_EAST) X(MOVE_WALL) X(POTION_USE) X(POTION_NONE) \
  X(SCOUTER_MISSING) X(SCOUTER_USE) X(SCOUTER_USING) X(SCOUTER_RESULT) X(SCOUTER_DISTANCE) \
  X(SCOUTER_POSITION) X(SCOUTER_CHARM) \
  /* cell events */ \
  X(TRAP_SPRUNG) X(ITEM_FOUND) X(WEAPON_OFFER) X(ARMOR_OFFER) X(PICK_UP_QUESTION) \
  /* battle: the player's side */ \
  X(MONSTER_APPEARS) X(BATTLE_COMMANDS) X(LABEL_ATTACK) X(LABEL_FIRE) X(LABEL_ICE) X(LABEL_POTION) \
  X(LABEL_ESCAPE) X(LABEL_PASS) X(ATTACK_ANNOUNCE) X(FIRE_ANNOUNCE) X(ICE_ANNOUNCE) \
  X(ATTACK_MISSED) X(CRITICAL_HIT) X(DAMAGE_DEALT) X(SPELL_FAILED) X(BATTLE_NO_POTION) \
  X(BATTLE_HP_RESTORED) X(ESCAPE_DONE) X(ESCAPE_FAILED) X(PASS_TAUNT) \
  /* battle: the monster's side */ \
  X(MONSTER_ATTACK) X(MONSTER_FIRE) X(MONSTER_ICE) X(MONSTER_HEALED) X(MONSTER_MISSED) \
  X(MONSTER_SPELL_FAILED) X(DAMAGE_TAKEN) \
  /* victory and level-up */ \
  X(MONSTER_DEFEATED) X(EXP_GAINED) X(POTION_FOUND) X(LEVEL_UP) \
  /* endings and farewell */ \
  X(VICTORY_ARRIVED) X(VICTORY_COLD_EYES) X(VICTORY_PUNCHLINE) X(DEATH) X(FAREWELL) \
  X(FAREWELL_CREDIT) \
  /* the two key prompts */ \
  X(PROMPT_SPACE) X(PROMPT_RETURN)
// clang-format on

enum class TextId : std::uint16_t {
#define ZORKA_TEXT_ENUM(name) name,
  ZORKA_TEXT_IDS(ZORKA_TEXT_ENUM)
#undef ZORKA_TEXT_ENUM
};

#define ZORKA_TEXT_ONE(name) 1,
inline constexpr std::size_t kTextCount = std::initializer_list<int>{ZORKA_TEXT_IDS(ZORKA_TEXT_ONE)}.size();
#undef ZORKA_TEXT_ONE

// The id's name as written above, for messages and documents.
std::string_view text_id_name(TextId id);

// One language's texts, indexed by id.
class TextSet {
 public:
  struct Entry {
    TextId id;
    std::string_view text;
  };

  // Builds a set from one entry per id. Checked at compile time: an id left
  // out or given twice does not build.
  template <std::size_t N>
  consteval TextSet(Language language, std::string_view code, const Entry (&entries)[N])
      : language_(language), code_(code) {
    static_assert(N == kTextCount, "a text set needs exactly one text for every id");
    std::array<bool, kTextCount> given{};
    for (const Entry& e : entries) {
      const auto i = static_cast<std::size_t>(e.id);
      if (given[i]) duplicate_text_id();
      given[i] = true;
      texts_[i] = e.text;
    }
  }

  // A set made while the program runs, from the texts in id order (for
  // tools and tests; the game's own sets are built at compile time).
  TextSet(Language language, std::string_view code, const std::array<std::string_view, kTextCount>& texts)
      : texts_(texts), language_(language), code_(code) {}

  [[nodiscard]] constexpr std::string_view operator[](TextId id) const { return texts_[static_cast<std::size_t>(id)]; }
  // The n-th of a run of ids (weapon n, monster kind n, ...).
  [[nodiscard]] constexpr std::string_view nth(TextId first, int n) const {
    return texts_.at(static_cast<std::size_t>(first) + static_cast<std::size_t>(n));
  }
  [[nodiscard]] constexpr Language language() const { return language_; }
  // "ja", "en": the name on the command line and in recordings.
  [[nodiscard]] constexpr std::string_view code() const { return code_; }

 private:
  static void duplicate_text_id();  // never defined: a compile-time error

  std::array<std::string_view, kTextCount> texts_{};
  Language language_;
  std::string_view code_;
};

// The original's texts.
extern const TextSet japanese_texts;
// The English translation.
extern const TextSet english_texts;

const TextSet& text_set(Language language);
// The language named "ja" or "en", or nothing.
std::optional<Language> language_from_code(std::string_view code);
std::string_view language_code(Language language);

// The edition of a language's texts, raised whenever its screens change.
// A recording names the edition it was played with, so one made with older
// texts is checked by the game's state alone, never failed for a screen
// that only reads differently now. The original's Japanese never changes.
constexpr int text_edition(Language language) { return language == Language::en ? 2 : 1; }

}  // namespace zorka
