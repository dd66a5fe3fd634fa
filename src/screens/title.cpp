// The title screen with the ability entry, and the two prologue pages.
#include "core/game.hpp"
#include "machine/sjis.hpp"

namespace zorka {

void Game::title_and_creation() {
  lib.clear_screen();
  lib.buzzer(1);
  lib.locate(12, 1);
  lib.set_color(platform::MODE_PLAIN, 6);
  lib.print("ミルトラン・"_sj);
  lib.set_color(platform::MODE_PLAIN, 3);
  lib.print("「ゾルカ」"_sj);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.print("　第２章"_sj);
  lib.locate(10, 3);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.print("ｚｏｒｋａ移植版　２０２６　　ＰＣ－９８版からの移植"_sj);
  lib.locate(12, 8);
  lib.print("知力・体力・時の運の３つに、合計１３ポイントの能力値を割り振るのだ"_sj);
  lib.locate(14, 9);
  lib.print("（各項目とも最小０、最大９）"_sj);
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
    lib.print("知力　"_sj);
    player.intellect = read_ability_digit(1);
    lib.locate(16, 11);
    lib.print("体力　"_sj);
    player.stamina = read_ability_digit(2);
    lib.locate(16, 12);
    lib.print("時の運"_sj);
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
    lib.print("%c"_sj, key);
    const int value = key - '0';
    if (value >= 0 && value <= 9) {
      return static_cast<std::int16_t>(value);
    }
  }
}

void Game::show_prologue() {
  lib.clear_screen();
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.put_line("　かつて、深き闇の迷宮を制覇した一人の冒険者がいた。"_sj);
  lib.put_line("その冒険者は今、新たなる闇の迷宮へと足を踏み入れようとしていた。"_sj);
  lib.wait_seconds(3);
  lib.put_line(
      "　「わしにはスカウターとドーピングアイテム、そして９８神社のお守りがある。"
      "これさえあれば、どんな闇の迷宮であろうと制覇できるのだ」"_sj);
  lib.wait_seconds(5);
  lib.put_line(""_sj);
  lib.put_line("　だが、その考えは甘かった。"_sj);
  lib.wait_return();

  lib.clear_screen();
  lib.put_line(
      "　迷宮に一歩足を踏み入れたその瞬間、持っていたアイテムはすべて消え失せ、"
      "彼は身ぐるみはがされた姿で迷宮の中に取り残されてしまったのだ。"_sj);
  lib.put_line("彼はとまどった。こんなことになろうとは、思ってもみなかったのだ。"_sj);
  lib.wait_seconds(5);
  lib.put_line("だが、彼は進む。遥かなる闇の世界を越え、光をその手に取り戻すまで……"_sj);
  lib.wait_return();
}

}  // namespace zorka
