// The two endings and the farewell, which gives the console back and ends
// the program.
#include "core/game.hpp"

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
  lib.print(text(TextId::VICTORY_ARRIVED));
  player.level = 100;  // marks the game as finished
  lib.wait_return();
  lib.clear_screen();
  lib.print(text(TextId::VICTORY_COLD_EYES));
  lib.wait_seconds(2);
  lib.print(text(TextId::VICTORY_PUNCHLINE));
  lib.wait_seconds(20);
  farewell();
}

void Game::death_ending() {
  lib.locate(0, 18);
  lib.clear_to_end();
  lib.locate(0, 18);
  lib.print(text(TextId::DEATH));
  lib.wait_return();
  farewell();
}

void Game::farewell() {
  lib.clear_screen();
  lib.print(text(TextId::FAREWELL));
  lib.set_color(platform::MODE_BLINK, 5);
  lib.print(text(TextId::FAREWELL_CREDIT));
  lib.show_function_row(1);
  lib.show_cursor(1);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.end_program(0);
}

}  // namespace zorka
