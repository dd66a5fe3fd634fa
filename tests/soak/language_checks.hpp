// Checks for games played in another language than the original's: the
// screen holds only the set's plain ASCII texts, nothing reaches the right
// edge of the battle and event rows, and whenever the game reads a key the
// panels look exactly as a fresh drawing of the same state on a clear screen
// (no text left over from a longer one); and a fingerprint of the game state,
// to compare the same keys played in two languages.
#pragma once

#include <cstdint>
#include <string>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "text/sjis.hpp"

namespace zorka::checks {

// The player, the monster, the maze and the generator: everything but the
// screen, so the same in every language.
inline std::uint64_t state_fingerprint(const Game& game) {
  std::uint64_t hash = 1469598103934665603ULL;
  const auto add = [&hash](int value) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift);
      hash *= 1099511628211ULL;
    }
  };
  const PlayerState& p = game.player;
  for (const int v : {p.hp, p.hp_max, p.attack, p.defend, p.iq, p.potion, p.weapon, p.armor, p.level, p.exp,
                      p.intellect, p.stamina, p.fortune, p.pos_x, p.pos_y, p.moved}) {
    add(v);
  }
  for (const int v : p.has_item) add(v);
  const MonsterState& m = game.monster;
  for (const int v : {m.kind, m.hp, m.hp_max, m.magic, m.power, m.agility}) add(v);
  for (const auto& column : game.dungeon) {
    for (const std::uint8_t cell : column) add(cell);
  }
  add(static_cast<int>(game.lib.random_state()));
  return hash;
}

namespace detail {

inline std::string where(int column, int row) {
  return " at (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

// The cells where the game echoes whatever key was typed, the ability digits
// and the answer to the pick-up question, with the cell after each, which an
// echoed Shift-JIS lead byte takes as well.
inline bool is_echo_cell(int column, int row) {
  return ((column == 22 || column == 23) && row >= 10 && row <= 12) || ((column == 23 || column == 24) && row == 19);
}

// The screen rows 0 to 17 against the panels drawn from `game`'s state over
// a clear screen: all of it when `whole`, else the notice alone (columns 60
// to 79 of rows 10 to 13), which no redraw ever changes.
inline std::string stale_panel_cell(const Game& game, const machine::TextScreen& screen, bool whole) {
  machine::Machine scratch;
  headless::ScriptDriver no_keys("");
  GameRun drawing(scratch, no_keys, game.texts);
  Game& fresh = drawing.game;
  fresh.init_tables();
  fresh.player = game.player;
  fresh.dungeon = game.dungeon;
  drawing.lib.clear_screen();
  fresh.draw_status_panel();
  fresh.draw_notice_panel();
  for (int row = whole ? 0 : 10; row < (whole ? 18 : 14); ++row) {
    for (int column = whole ? 0 : 60; column < machine::kColumns; ++column) {
      if (!(screen.at(column, row) == scratch.screen.at(column, row))) {
        return "the panels differ from a fresh drawing" + where(column, row) + ": '" + screen.row_text(row) +
               "' instead of '" + scratch.screen.row_text(row) + "'";
      }
    }
  }
  return "";
}

}  // namespace detail

// A description of the first fault of a screen of a game in `game.texts`
// (not the original's), or "" when there is none.
inline std::string translated_screen_fault(const Game& game, const machine::TextScreen& screen) {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const machine::Cell& cell = screen.at(column, row);
      if (detail::is_echo_cell(column, row)) continue;
      if (cell.part != machine::Cell::Part::single || cell.first < 0x20 || cell.first >= 0x7F) {
        return "a character that is no plain ASCII" + detail::where(column, row) + ": '" + screen.row_text(row) + "'";
      }
    }
  }
  // The lower rows' texts all stop short of the edge; one that reached it
  // would run on into the next row.
  for (int row = 18; row < 24; ++row) {
    if (screen.at(machine::kColumns - 1, row).first != ' ') {
      return "text reaches the right edge" + detail::where(machine::kColumns - 1, row);
    }
  }
  // During play the notice stands untouched by whatever the scouter or a
  // battle writes. At a key read (the cursor is shown for every one) the
  // panels were drawn from the state the game is in, and everything below
  // the prompt has been cleared.
  const std::string heading = sjis::to_utf8(game.text(TextId::PANEL_HEADING));
  if (screen.row_text(2) != heading || game.player.level == 100) return "";
  const bool key_read = screen.cursor_visible();
  std::string fault = detail::stale_panel_cell(game, screen, key_read);
  if (!fault.empty()) return fault;
  if (key_read) {
    for (int row = 22; row < machine::kRows; ++row) {
      if (!screen.row_text(row).empty())
        return "row " + std::to_string(row) + " not cleared: '" + screen.row_text(row) + "'";
    }
  }
  return "";
}

}  // namespace zorka::checks
