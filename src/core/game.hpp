// One game: the player, the monster, the dungeon, and every operation of the
// game as a member function, each defined in the file of its subsystem.
// Many games can run side by side, each over its own library.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/arithmetic.hpp"
#include "core/texts.hpp"
#include "platform/library.hpp"

namespace zorka {

inline constexpr int MAP_SIZE = 30;
inline constexpr std::int16_t ABILITY_TOTAL = 13;

enum CellKind : std::uint8_t {
  CELL_FLOOR = 0,
  CELL_WALL = 1,
  CELL_TRAP = 2,
  CELL_SCOUTER = 3,
  CELL_DOPING = 4,
  CELL_CHARM = 5,
  CELL_WEAPON = 6,
  CELL_ARMOR = 7,
  CELL_WARP = 8,
  CELL_EXIT = 9,
};

inline constexpr int ITEM_DOPING = 0;
inline constexpr int ITEM_SCOUTER = 1;
inline constexpr int ITEM_CHARM = 2;
inline constexpr std::int16_t ARMOR_UNIFORM = 2;
inline constexpr std::int16_t MONSTER_BOSS = 10;

inline constexpr int WEAPON_COUNT = 8;
inline constexpr int ARMOR_COUNT = 6;
inline constexpr int SPECIAL_ITEM_COUNT = 3;
inline constexpr int MONSTER_KINDS = 10;

struct PlayerState {
  std::int16_t hp = 0;
  std::int16_t hp_max = 0;
  std::int16_t attack = 0;
  std::int16_t defend = 0;
  std::int16_t iq = 0;
  std::int16_t potion = 0;
  std::int16_t weapon = 0;
  std::int16_t armor = 0;
  std::int16_t level = 0;
  std::int16_t exp = 0;
  std::array<std::int16_t, SPECIAL_ITEM_COUNT> has_item{};
  std::int16_t intellect = 0;
  std::int16_t stamina = 0;
  std::int16_t fortune = 0;
  std::int16_t pos_x = 0;
  std::int16_t pos_y = 0;
  std::int16_t moved = 0;
};

struct MonsterState {
  std::int16_t kind = 0;
  std::string_view name;  // one of the text set's monster names
  std::int16_t hp = 0;
  std::int16_t hp_max = 0;
  std::int16_t magic = 0;
  std::int16_t power = 0;
  std::int16_t agility = 0;
};

// A row of the monster table.
struct MonsterRow {
  std::string_view name;
  std::int16_t hp;
  std::int16_t hp_max;
  std::int16_t magic;
  std::int16_t power;
  std::int16_t agility;
};

// The monster table, kinds 1..10 at indices 0..9.
extern const std::array<MonsterRow, MONSTER_KINDS> monster_table;

// The dungeon grid: dungeon[x][y], x east-west (first index), y north-south.
using Dungeon = std::array<std::array<std::uint8_t, MAP_SIZE>, MAP_SIZE>;

class Game {
 public:
  // The texts come from `texts`, the original's unless told otherwise; the
  // library's two key prompts speak the same language.
  explicit Game(platform::Library& lib, const TextSet& texts = japanese_texts) : lib(lib), texts(texts) {
    lib.set_prompt_texts(texts[TextId::PROMPT_SPACE], texts[TextId::PROMPT_RETURN]);
  }

  // Program entry: runs the whole game and returns the exit status (0 after
  // the farewell).
  int run();

  platform::Library& lib;
  const TextSet& texts;
  PlayerState player;
  MonsterState monster;
  Dungeon dungeon{};

  // Tables, filled by init_tables.
  std::array<std::string_view, WEAPON_COUNT> weapon_name{};
  std::array<std::int16_t, WEAPON_COUNT> weapon_attack{};
  std::array<std::string_view, ARMOR_COUNT> armor_name{};
  std::array<std::int16_t, ARMOR_COUNT> armor_defend{};
  std::array<std::string_view, SPECIAL_ITEM_COUNT> special_item_name{};

  // Game state and tables (src/core/game_state.cpp)
  void init_tables();
  void init_player();

  // Program flow (src/core/program_flow.cpp)
  void start_up();
  void main_loop();
  void apply_level_gate();

  // Dungeon (src/dungeon)
  void generate_dungeon();
  void place_random_cells(std::uint8_t kind, std::int16_t count, std::int16_t bound);
  void exploration_command();
  void trap_event();
  void find_item_event(int item);
  void weapon_event();
  void armor_event();
  void warp_event();
  void exit_event();

  // Battle (src/battle)
  void roll_encounter();
  void run_battle();
  void player_action(int command);
  void monster_action();
  void battle_victory(std::int16_t rounds);

  // Screens (src/screens)
  void title_and_creation();
  void enter_abilities();
  std::int16_t read_ability_digit(int n);
  void show_prologue();
  void draw_status_panel();
  void draw_notice_panel();
  [[noreturn]] void victory_ending();
  [[noreturn]] void death_ending();
  [[noreturn]] void farewell();

  // The text with this id, in the game's language.
  [[nodiscard]] std::string_view text(TextId id) const { return texts[id]; }

  // Cell of the dungeon at (x, y).
  std::uint8_t& cell(int x, int y) { return dungeon[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
};

}  // namespace zorka
