// The title screen with the ability entry, and the two prologue pages.
#include "core/game.hpp"

namespace zorka {

void Game::title_and_creation() {
  lib.clear_screen();
  lib.buzzer(1);
  lib.locate(12, 1);
  lib.set_color(platform::MODE_PLAIN, 6);
  lib.print(text(TextId::TITLE_SERIES));
  lib.set_color(platform::MODE_PLAIN, 3);
  lib.print(text(TextId::TITLE_NAME));
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.print(text(TextId::TITLE_CHAPTER));
  lib.locate(10, 3);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.print(text(TextId::TITLE_CREDIT));
  lib.locate(12, 8);
  lib.print(text(TextId::ABILITY_RULE));
  lib.locate(14, 9);
  lib.print(text(TextId::ABILITY_RANGE));
  enter_abilities();
  init_player();
}

void Game::enter_abilities() {
  // A sum other than 13 empties the entry rows and asks for all three again;
  // the bell is the only sign.
  for (;;) {
    lib.buzzer(1);
    lib.locate(0, 10);
    lib.clear_to_end();
    lib.show_cursor(1);
    lib.locate(16, 10);
    lib.print(text(TextId::ABILITY_INTELLECT));
    player.intellect = read_ability_digit(1);
    lib.locate(16, 11);
    lib.print(text(TextId::ABILITY_STAMINA));
    player.stamina = read_ability_digit(2);
    lib.locate(16, 12);
    lib.print(text(TextId::ABILITY_FORTUNE));
    player.fortune = read_ability_digit(3);
    if (player.intellect + player.stamina + player.fortune == ABILITY_TOTAL) {
      break;
    }
  }
  lib.show_cursor(0);
  lib.wait_space();
}

std::int16_t Game::read_ability_digit(int n) {
  // Every key is echoed behind the label, each over the one before; only a
  // digit ends the read.
  for (;;) {
    const std::int16_t key = lib.read_key();
    lib.locate(22, static_cast<std::int16_t>(9 + n));
    lib.print("%c", key);
    const int value = key - '0';
    if (value >= 0 && value <= 9) {
      return static_cast<std::int16_t>(value);
    }
  }
}

void Game::show_prologue() {
  lib.clear_screen();
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.put_line(text(TextId::PROLOGUE_1));
  lib.put_line(text(TextId::PROLOGUE_2));
  lib.wait_seconds(3);
  lib.put_line(text(TextId::PROLOGUE_3));
  lib.wait_seconds(5);
  lib.put_line("");
  lib.put_line(text(TextId::PROLOGUE_4));
  lib.wait_return();

  lib.clear_screen();
  lib.put_line(text(TextId::PROLOGUE_5));
  lib.put_line(text(TextId::PROLOGUE_6));
  lib.wait_seconds(5);
  lib.put_line(text(TextId::PROLOGUE_7));
  lib.wait_return();
}

}  // namespace zorka
