// Helpers for the dungeon and screen tests: an open maze, a started player,
// screen text by column, and counting the generator's draws.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_harness.hpp"
#include "support/stream_text.hpp"
#include "text/sjis.hpp"

namespace zorka::testing {

// The walled ring around an empty 28 x 28 field.
inline void open_field(Game& game) {
  for (int x = 0; x < MAP_SIZE; ++x) {
    for (int y = 0; y < MAP_SIZE; ++y) {
      const bool ring = x == 0 || y == 0 || x == MAP_SIZE - 1 || y == MAP_SIZE - 1;
      game.cell(x, y) = ring ? CELL_WALL : CELL_FLOOR;
    }
  }
}

// A harness with an open field and a player fresh from the ability entry.
struct WorldHarness : GameHarness {
  explicit WorldHarness(std::int16_t intellect = 4, std::int16_t stamina = 5, std::int16_t fortune = 4) {
    open_field(game);
    game.player.intellect = intellect;
    game.player.stamina = stamina;
    game.player.fortune = fortune;
    game.init_player();
  }

  // The characters shown in columns [column, column + width) of a row, as
  // UTF-8; a double-width character counts once, at its left half.
  [[nodiscard]] std::string text_at(int column, int row, int width) const {
    std::string out;
    for (int c = column; c < column + width && c < machine::kColumns; ++c) {
      const machine::Cell& cell = machine.screen.at(c, row);
      if (cell.part == machine::Cell::Part::right) continue;
      sjis::append_utf8(out, cell.code_point());
    }
    return out;
  }

  // How many times the generator moved on since it stood at `before`.
  [[nodiscard]] int draws_since(std::uint32_t before) const {
    std::uint32_t state = before;
    for (int n = 0; n < 100000; ++n) {
      if (state == lib.random_state()) return n;
      state = GeneratorOracle::next(state);
    }
    return -1;
  }
};

}  // namespace zorka::testing
