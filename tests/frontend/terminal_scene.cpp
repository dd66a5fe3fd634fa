// Shows one scene of the game in this terminal through the terminal
// frontend, for the terminal tests: scenes that real play reaches only after
// a long game.
//   terminal_scene battle    a battle against monster kind 6 (its name holds ×)
//   terminal_scene victory   the victory ending
//   terminal_scene farewell  the farewell
//   terminal_scene row24     text on the bottom row, which the game itself
//                            never writes, under a space prompt
// Each ends the way the game does, with the farewell. And, for the tests'
// column arithmetic:
//   terminal_scene width TEXT   the columns TEXT takes in a terminal (wcwidth)
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <string>
#include <vector>

#include "core/run_game.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"
#include "frontend/terminal/terminal_frontend.hpp"
#include "frontend/terminal/utf8_locale.hpp"

using namespace zorka;

namespace {
void battle(Game& game) {
  game.player.intellect = 5;
  game.player.stamina = 4;
  game.player.fortune = 4;
  game.init_player();
  game.player.level = 6;
  game.player.pos_x = 10;
  game.player.pos_y = 10;
  const MonsterRow& row = monster_table[5];
  game.monster = {6, row.name, row.hp, row.hp_max, row.magic, row.power, row.agility};
  game.lib.clear_screen();
  game.draw_status_panel();
  game.draw_notice_panel();
  game.run_battle();
  game.farewell();
}

void victory(Game& game) {
  game.init_player();
  game.victory_ending();
}

void row24(Game& game) {
  game.lib.locate(0, 0);
  game.lib.print("TOP ROW");
  game.lib.locate(0, 24);
  game.lib.print("BOTTOM ROW");
  game.lib.wait_space();
}

int print_width(const std::string& text) {
  terminal::use_utf8_locale();
  std::vector<wchar_t> wide(text.size() + 1);
  const std::size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
  if (n == static_cast<std::size_t>(-1)) return 2;
  const int width = ::wcswidth(wide.data(), n);
  if (width < 0) return 2;
  std::cout << width << '\n';
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string scene = argc > 1 ? argv[1] : "";
  if (scene == "width" && argc == 3) return print_width(argv[2]);
  if (scene != "battle" && scene != "victory" && scene != "farewell" && scene != "row24") {
    std::cerr << "usage: terminal_scene battle|victory|farewell|row24 | width TEXT\n";
    return 2;
  }
  try {
    machine::Machine machine;
    terminal::TerminalFrontend terminal;
    live::LiveDriver driver(machine, terminal.device(), 0, live::host_start_time());
    GameRun run(machine, driver);
    Game& game = run.game;
    try {
      game.start_up();
      if (scene == "battle") battle(game);
      if (scene == "victory") victory(game);
      if (scene == "row24") row24(game);
      game.farewell();
    } catch (const platform::ProgramExit& exit) {
      terminal.finish(machine.screen);
      return exit.status;
    } catch (const machine::InputEnded& ended) {
      return ended.status;
    }
  } catch (const std::exception& error) {
    std::cerr << "terminal_scene: " << error.what() << '\n';
    return 2;
  }
}
