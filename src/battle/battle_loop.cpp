// One fight: the monster appears, then rounds of the player's command and the
// monster's answer until one side has no hit points left.
#include "battle/battle_screen.hpp"
#include "core/game.hpp"

namespace zorka {

void Game::run_battle() {
  // A dead player, or a game already won, fights no more.
  if (player.hp == 0 || player.level == 100) {
    return;
  }

  for (int i = 0; i < 5; ++i) {
    lib.buzzer(1);
  }
  clear_battle_area(lib);
  lib.locate(0, 18);
  lib.print("%s", monster.name);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.print(text(TextId::MONSTER_APPEARS));
  lib.wait_space();

  std::int16_t rounds = 0;
  for (;;) {
    draw_status_panel();
    draw_notice_panel();
    clear_battle_area(lib);
    lib.locate(0, 18);
    lib.print(text(TextId::COMMAND_HEADING));
    lib.locate(0, 19);
    lib.print(text(TextId::BATTLE_COMMANDS));

    // Keys other than 1 to 6 are not echoed; the prompt is simply shown again.
    int key = 0;
    do {
      lib.show_cursor(1);
      lib.locate(0, 20);
      lib.print(text(TextId::COMMAND_PROMPT));
      key = lib.read_key() & 0xFF;
      lib.show_cursor(0);
    } while (key < '1' || key > '6');

    rounds = wrap16(rounds + 1);
    player_action(key - '0');
    monster_action();
    draw_status_panel();
    if (player.hp < 1 || monster.hp < 1) {
      break;
    }
  }

  // When only the player fell, the monster stays and the game ends outside.
  if (monster.hp < 1) {
    battle_victory(rounds);
  }
}

}  // namespace zorka
