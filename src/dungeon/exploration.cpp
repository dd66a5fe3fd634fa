// One exploration turn: the command panel, the prompt, and a step, a potion
// or a scouter reading. Refused potions and scouter uses go back to the
// prompt; a wall ends the turn like a step.
#include "core/game.hpp"

namespace zorka {
namespace {

struct Move {
  char key;
  TextId label;
  int dx;
  int dy;
};

constexpr Move kMoves[] = {
    {'8', TextId::MOVE_NORTH, 0, -1},
    {'2', TextId::MOVE_SOUTH, 0, 1},
    {'4', TextId::MOVE_WEST, -1, 0},
    {'6', TextId::MOVE_EAST, 1, 0},
};

// Returns true when the potion was drunk, which ends the step.
bool drink_potion(Game& game) {
  platform::Library& lib = game.lib;
  PlayerState& player = game.player;
  lib.locate(9, 21);
  lib.print(game.text(TextId::POTION_USE));
  lib.locate(0, 22);
  if (player.potion == 0) {
    lib.buzzer(1);
    lib.buzzer(1);
    lib.locate(0, 22);
    lib.print(game.text(TextId::POTION_NONE));
    lib.wait_space();
    return false;
  }
  // A potion is used up even at full hit points.
  lib.buzzer(1);
  player.potion = wrap16(player.potion - 1);
  player.hp = player.hp_max;
  game.draw_status_panel();
  return true;
}

// Returns true when the scouter was used, which ends the step.
bool use_scouter(Game& game) {
  platform::Library& lib = game.lib;
  const PlayerState& player = game.player;
  lib.buzzer(1);
  if (player.has_item[ITEM_SCOUTER] == 0) {
    lib.locate(9, 21);
    lib.print(game.text(TextId::SCOUTER_MISSING));
    lib.wait_space();
    return false;
  }
  lib.locate(9, 21);
  lib.print(game.text(TextId::SCOUTER_USE));
  lib.locate(0, 10);
  lib.print(game.text(TextId::SCOUTER_USING));

  // The reading is a product of the two distances from 29, with noise.
  const std::int16_t distance = wrap16((29 - player.pos_x) * (29 - player.pos_y) + lib.roll(100));

  const bool charm_owned = player.has_item[ITEM_CHARM] != 0;
  bool charm_exists = false;
  std::int16_t cx = 0;
  std::int16_t cy = 0;
  if (!charm_owned) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      for (int y = 0; y < MAP_SIZE; ++y) {
        if (game.cell(x, y) == CELL_CHARM) {
          cx = static_cast<std::int16_t>(x);
          cy = static_cast<std::int16_t>(y);
          charm_exists = true;
        }
      }
    }
    // Only the school uniform gives the exact square. A coordinate pushed
    // below 0 is drawn anew, with no upper limit.
    if (player.armor != ARMOR_UNIFORM) {
      cx = wrap16(cx + lib.roll(9) - 5);
      cy = wrap16(cy + lib.roll(9) - 5);
    }
    if (cx < 0) {
      cx = lib.roll(30);
    }
    if (cy < 0) {
      cy = lib.roll(30);
    }
  }

  lib.wait_seconds(1);
  lib.locate(0, 10);
  lib.print(game.text(TextId::SCOUTER_RESULT));
  lib.locate(0, 12);
  lib.print(game.text(TextId::SCOUTER_DISTANCE), distance);
  lib.locate(0, 13);
  lib.print(game.text(TextId::SCOUTER_POSITION), player.pos_x, player.pos_y);
  // When a fixed square has overwritten the charm, the maze holds none: the
  // noise is drawn as for a charm at (0, 0), so the generator moves on as
  // usual, but no made-up position is shown.
  if (!charm_owned && charm_exists) {
    lib.locate(0, 14);
    lib.print(game.text(TextId::SCOUTER_CHARM), cx, cy);
  }
  lib.wait_space();
  lib.locate(0, 10);
  lib.clear_to_end();
  return true;
}

}  // namespace

void Game::exploration_command() {
  lib.locate(0, 18);
  lib.clear_to_end();
  lib.locate(0, 18);
  lib.print(text(TextId::COMMAND_HEADING));
  lib.locate(0, 19);
  lib.print(text(TextId::EXPLORE_MOVES));
  lib.locate(0, 20);
  lib.print(text(TextId::EXPLORE_ITEMS));
  player.moved = 0;

  bool step_ended = false;
  while (!step_ended) {
    lib.show_cursor(1);
    lib.locate(0, 21);
    lib.clear_to_end();
    lib.locate(0, 21);
    lib.print(text(TextId::COMMAND_PROMPT));
    std::int16_t key = lib.read_key();
    lib.show_cursor(0);
    if (key == 'p') {
      key = 'P';
    }
    if (key == 'u') {
      key = 'U';
    }

    if (key == 'P') {
      step_ended = drink_potion(*this);
    } else if (key == 'U') {
      step_ended = use_scouter(*this);
    } else {
      for (const Move& move : kMoves) {
        if (key != move.key) {
          continue;
        }
        lib.locate(9, 21);
        lib.print(text(move.label));
        const int x = player.pos_x + move.dx;
        const int y = player.pos_y + move.dy;
        if (cell(x, y) == CELL_WALL) {
          lib.locate(9, 21);
          lib.print(text(TextId::MOVE_WALL));
          lib.wait_seconds(2);
        } else {
          player.pos_x = wrap16(x);
          player.pos_y = wrap16(y);
          player.moved = 1;
        }
        step_ended = true;
      }
    }
  }

  lib.show_cursor(0);
  lib.set_color(platform::MODE_PLAIN, 7);
  lib.wait_seconds(1);
  lib.locate(0, 18);
  lib.clear_to_end();
}

}  // namespace zorka
