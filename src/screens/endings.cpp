// The two endings and the farewell, which gives the console back and ends
// the program.
#include "core/game.hpp"
#include "machine/sjis.hpp"

namespace zorka {

void Game::victory_ending() {
  for (int i = 0; i < 10; ++i) {
    lib.buzzer(1);
  }
  lib.clear_screen();
  // Rows 0 to 23 become one solid yellow field; row 24 stays blank.
  lib.set_color(platform::MODE_REVERSE, 6);
  for (std::int16_t row = 0; row < 24; ++row) {
    lib.locate(0, row);
    lib.print("                                                                                ");
  }
  lib.wait_space();
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.clear_screen();
  lib.print("あなたはついに出口にたどりつきました。"_sj);
  player.level = 100;  // marks the game as finished
  lib.wait_return();
  lib.clear_screen();
  lib.print("　…だが、冒険を終えたあなたを見る人々の目が冷たい。"_sj);
  lib.wait_seconds(2);
  lib.print(
      "それもそのはず、男のあなたが聖アンナ女学園の制服を身につけているのだから。"
      "変態あつかいされるのも、しかたのないことだろう。"_sj);
  lib.wait_seconds(20);
  farewell();
}

void Game::death_ending() {
  lib.locate(0, 18);
  lib.clear_to_end();
  lib.locate(0, 18);
  lib.print("あなたは、出口にたどりつく前に力つきて死にました。"_sj);
  lib.wait_return();
  farewell();
}

void Game::farewell() {
  lib.clear_screen();
  lib.print("ばいばいき〜ん！\npresented by."_sj);
  lib.set_color(platform::MODE_BLINK, 5);
  lib.print("zorka port team"_sj);
  lib.show_function_row(1);
  lib.show_cursor(1);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.end_program(0);
}

}  // namespace zorka
