// What a square does when the player steps onto it: traps, the special
// items, weapon and armour offers, warps and the exit.
#include "core/game.hpp"

namespace zorka {
namespace {

// Reads keys, echoing each at (23, 19), until Y/y or N/n; true for yes.
bool ask_yes_no(platform::Library& lib) {
  for (;;) {
    const std::int16_t key = lib.read_key();
    lib.locate(23, 19);
    lib.print("%c", key);
    if (key == 'Y' || key == 'y') {
      return true;
    }
    if (key == 'N' || key == 'n') {
      return false;
    }
  }
}

// Shows an offer of the named equipment and returns the player's answer.
bool offer(platform::Library& lib, std::string_view format, std::string_view name, std::string_view question) {
  lib.buzzer(1);
  lib.locate(0, 18);
  lib.print(format, name);
  lib.locate(0, 19);
  lib.print(question);
  lib.show_cursor(1);
  const bool yes = ask_yes_no(lib);
  lib.show_cursor(0);
  return yes;
}

void ring_bell(platform::Library& lib, int times) {
  for (int i = 0; i < times; ++i) {
    lib.buzzer(1);
  }
}

}  // namespace

void Game::trap_event() {
  ring_bell(lib, 20);
  lib.locate(0, 18);
  lib.print(text(TextId::TRAP_SPRUNG));
  const std::int16_t damage = lib.roll(static_cast<std::int16_t>(player.hp_max / 2));
  player.hp = wrap16(player.hp - damage);
  if (player.hp < 0) {
    player.hp = 0;
  }
  lib.wait_return();
}

void Game::find_item_event(int item) {
  ring_bell(lib, 20);
  lib.locate(0, 18);
  lib.print(text(TextId::ITEM_FOUND), special_item_name[static_cast<std::size_t>(item)]);
  player.has_item[static_cast<std::size_t>(item)] = 1;
  cell(player.pos_x, player.pos_y) = CELL_FLOOR;
  lib.wait_return();
}

void Game::weapon_event() {
  // The last weapon has no successor: the square then does nothing at all.
  if (player.weapon == WEAPON_COUNT - 1) {
    return;
  }
  const auto next = static_cast<std::size_t>(player.weapon + 1);
  if (offer(lib, text(TextId::WEAPON_OFFER), weapon_name[next], text(TextId::PICK_UP_QUESTION))) {
    player.weapon = wrap16(player.weapon + 1);
    cell(player.pos_x, player.pos_y) = CELL_FLOOR;
    lib.locate(6, 8);
    lib.print("                              ");
    draw_status_panel();
  }
  player.attack = wrap16(weapon_attack[static_cast<std::size_t>(player.weapon)] + player.stamina);
  lib.wait_seconds(2);
}

void Game::armor_event() {
  // Armour runs 0, 1, 2, 3, 4, 5 and then from 2 again.
  std::int16_t next = wrap16(player.armor + 1);
  if (next == ARMOR_COUNT) {
    next = 2;
  }
  if (offer(lib, text(TextId::ARMOR_OFFER), armor_name[static_cast<std::size_t>(next)],
            text(TextId::PICK_UP_QUESTION))) {
    player.armor = next;
    cell(player.pos_x, player.pos_y) = CELL_FLOOR;
    lib.locate(6, 9);
    lib.print("                              ");
    draw_status_panel();
  }
  player.defend = wrap16(armor_defend[static_cast<std::size_t>(player.armor)] + player.stamina);
  lib.wait_seconds(2);
}

void Game::warp_event() {
  // Silent: the player lands on a random floor square, with no event there.
  player.moved = 0;
  do {
    player.pos_x = lib.roll(29);
    player.pos_y = lib.roll(29);
  } while (cell(player.pos_x, player.pos_y) != CELL_FLOOR);
}

void Game::exit_event() {
  if (player.has_item[ITEM_CHARM] != 0 && player.armor == ARMOR_UNIFORM) {
    victory_ending();
  }
  // Without both the charm and the uniform the exit throws the player away.
  warp_event();
}

}  // namespace zorka
