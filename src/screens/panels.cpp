// The two panels of the exploration screen. Neither clears anything: every
// field has a fixed width, so a redraw covers what the last one wrote.
#include "core/game.hpp"

namespace zorka {
namespace {
// The player always stands inside the walled ring, so the four neighbours lie
// in the grid; a square outside it would count as wall, never as a trap.
bool is_trap(const Dungeon& dungeon, int x, int y) {
  if (x < 0 || y < 0 || x >= MAP_SIZE || y >= MAP_SIZE) {
    return false;
  }
  return dungeon[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == CELL_TRAP;
}
}  // namespace

void Game::draw_status_panel() {
  lib.flush_keys();
  lib.locate(2, 0);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.locate(2, 0);
  lib.print(text(TextId::PANEL_TITLE));
  lib.locate(10, 1);
  lib.print(text(TextId::PANEL_CREDIT));

  lib.locate(0, 2);
  lib.print(text(TextId::PANEL_HEADING));
  lib.locate(0, 3);
  lib.print(text(TextId::PANEL_HP), player.hp, player.hp_max);
  lib.locate(0, 4);
  lib.print(text(TextId::PANEL_ATTACK), player.attack);
  lib.locate(0, 5);
  lib.print(text(TextId::PANEL_DEFEND), player.defend);
  lib.locate(0, 6);
  lib.print(text(TextId::PANEL_IQ), player.iq);
  lib.locate(0, 7);
  lib.print(text(TextId::PANEL_POTION), player.potion);
  lib.locate(0, 8);
  lib.print(text(TextId::PANEL_WEAPON), weapon_name[static_cast<std::size_t>(player.weapon)]);
  lib.locate(0, 9);
  lib.print(text(TextId::PANEL_ARMOR), armor_name[static_cast<std::size_t>(player.armor)]);
  lib.locate(40, 3);
  lib.print(text(TextId::PANEL_LEVEL), player.level);
  lib.locate(40, 4);
  lib.print(text(TextId::PANEL_EXP), player.exp);
  lib.locate(40, 5);
  lib.print(text(TextId::PANEL_ITEMS));

  // Each special item keeps its own row, owned or not.
  for (int i = 0; i < SPECIAL_ITEM_COUNT; ++i) {
    if (player.has_item[static_cast<std::size_t>(i)] == 1) {
      lib.locate(40, static_cast<std::int16_t>(6 + i));
      lib.print("%s", special_item_name[static_cast<std::size_t>(i)]);
    }
  }

  // The scouter senses the traps on the four squares next to the player,
  // not the diagonals.
  if (player.has_item[ITEM_SCOUTER] == 1) {
    const int x = player.pos_x;
    const int y = player.pos_y;
    const int traps = static_cast<int>(is_trap(dungeon, x, y + 1)) + static_cast<int>(is_trap(dungeon, x, y - 1)) +
                      static_cast<int>(is_trap(dungeon, x + 1, y)) + static_cast<int>(is_trap(dungeon, x - 1, y));
    lib.locate(60, 7);
    lib.print(text(TextId::PANEL_TRAPS), traps);
  }
}

void Game::draw_notice_panel() {
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.show_cursor(0);
  lib.flush_keys();
  lib.locate(60, 10);
  lib.print(text(TextId::NOTICE_1));
  lib.locate(60, 11);
  lib.print(text(TextId::NOTICE_2));
  lib.locate(60, 12);
  lib.print(text(TextId::NOTICE_3));
  lib.locate(60, 13);
  lib.print(text(TextId::NOTICE_4));
}

}  // namespace zorka
