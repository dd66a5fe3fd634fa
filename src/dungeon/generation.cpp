// Building the maze: a walled 30x30 grid with an open 28x28 field, strewn
// with random items, then a few fixed squares. The whole maze follows from
// the random seed, so the order of the draws matters.
#include "core/game.hpp"

namespace zorka {

void Game::generate_dungeon() {
  lib.locate(20, 10);
  lib.set_color(platform::MODE_BLINK, 7);
  lib.print(text(TextId::MAP_MAKING));

  for (auto& column : dungeon) {
    column.fill(CELL_WALL);
  }
  for (int x = 1; x <= MAP_SIZE - 2; ++x) {
    for (int y = 1; y <= MAP_SIZE - 2; ++y) {
      cell(x, y) = CELL_FLOOR;
    }
  }

  place_random_cells(CELL_TRAP, 40, 29);
  place_random_cells(CELL_WARP, 25, 29);
  place_random_cells(CELL_WEAPON, 30, 29);
  place_random_cells(CELL_ARMOR, 45, 29);
  place_random_cells(CELL_CHARM, 1, 25);

  // The fixed squares overwrite whatever the random steps left there. The
  // wall west of the exit makes the boss square its only way in.
  cell(1, 4) = CELL_SCOUTER;
  cell(28, 28) = CELL_EXIT;
  cell(15, 15) = CELL_DOPING;
  cell(27, 28) = CELL_WALL;
  cell(28, 27) = CELL_FLOOR;
}

void Game::place_random_cells(std::uint8_t kind, std::int16_t count, std::int16_t bound) {
  // Each attempt draws x then y; a draw onto anything but floor (the outer
  // ring included) is simply made again.
  for (std::int16_t placed = 0; placed < count;) {
    const std::int16_t x = lib.roll(bound);
    const std::int16_t y = lib.roll(bound);
    if (x < 0 || y < 0 || x >= MAP_SIZE || y >= MAP_SIZE) {
      continue;
    }
    if (cell(x, y) != CELL_FLOOR) {
      continue;
    }
    cell(x, y) = kind;
    ++placed;
  }
}

}  // namespace zorka
