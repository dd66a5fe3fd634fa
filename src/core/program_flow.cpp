// The program's spine: start-up, the phases in order, and the main loop with
// its level gate.
#include "core/game.hpp"

namespace zorka {

int Game::run() {
  try {
    start_up();
    generate_dungeon();
    title_and_creation();
    show_prologue();
    main_loop();
    farewell();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}

void Game::start_up() {
  lib.clear_screen();
  lib.show_function_row(0);
  lib.show_cursor(0);
  lib.seed_random();
  lib.ignore_break();
  lib.ignore_copy_key();
  init_tables();
}

void Game::apply_level_gate() {
  // The limit grows with the level; from level 8 on it no longer binds.
  const std::int16_t limit = wrap16(3 * player.level + 5);
  if (player.pos_x > limit) {
    player.pos_x = 1;
    player.moved = 0;
  } else if (player.pos_y > limit) {
    player.pos_y = 1;
    player.moved = 0;
  }
}

void Game::main_loop() {
  lib.clear_screen();
  lib.buzzer(1);
  for (;;) {
    lib.clear_screen();
    lib.show_cursor(0);
    draw_status_panel();
    draw_notice_panel();
    exploration_command();
    if (player.moved == 1) {
      apply_level_gate();
    }
    if (player.moved == 0) {
      continue;
    }
    draw_status_panel();
    switch (cell(player.pos_x, player.pos_y)) {
      case CELL_FLOOR: roll_encounter(); break;
      case CELL_TRAP: trap_event(); break;
      case CELL_SCOUTER: find_item_event(ITEM_SCOUTER); break;
      case CELL_DOPING: find_item_event(ITEM_DOPING); break;
      case CELL_CHARM: find_item_event(ITEM_CHARM); break;
      case CELL_WEAPON: weapon_event(); break;
      case CELL_ARMOR: armor_event(); break;
      case CELL_WARP: warp_event(); break;
      case CELL_EXIT: exit_event(); break;
      default: break;  // a wall, or any other value: nothing
    }
    if (monster.kind != 0) {
      run_battle();
    }
    draw_status_panel();
    if (!(player.hp > 0 && player.level < 100)) {
      break;
    }
  }
  if (player.hp == 0) {
    death_ending();
  }
}

}  // namespace zorka
