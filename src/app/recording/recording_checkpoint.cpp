#include "app/recording/recording_checkpoint.hpp"

#include <cstdint>

namespace zorka::app {
namespace {

// 32-bit FNV-1a: small, fast and stable across platforms, which is all a
// checkpoint needs (it guards against divergence, not against tampering).
class Checksum {
 public:
  void byte(std::uint8_t value) {
    hash_ ^= value;
    hash_ *= 16777619U;
  }
  void number(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
  }
  [[nodiscard]] std::uint32_t value() const { return hash_; }

 private:
  std::uint32_t hash_ = 2166136261U;
};

void add_player(Checksum& sum, const PlayerState& p) {
  for (const std::int16_t v : {p.hp, p.hp_max, p.attack, p.defend, p.iq, p.potion, p.weapon, p.armor, p.level, p.exp,
                               p.intellect, p.stamina, p.fortune, p.pos_x, p.pos_y, p.moved}) {
    sum.number(v);
  }
  for (const std::int16_t v : p.has_item) sum.number(v);
}

void add_monster(Checksum& sum, const MonsterState& m) {
  for (const std::int16_t v : {m.kind, m.hp, m.hp_max, m.magic, m.power, m.agility}) sum.number(v);
}

void add_screen(Checksum& sum, const machine::TextScreen& screen) {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const machine::Cell& cell = screen.at(column, row);
      sum.byte(cell.first);
      sum.byte(cell.second);
      sum.byte(static_cast<std::uint8_t>(cell.part));
      sum.byte(cell.attr.color);
      sum.byte(static_cast<std::uint8_t>(cell.attr.mode));
    }
  }
  sum.number(screen.cursor_column());
  sum.number(screen.cursor_row());
  sum.byte(screen.cursor_visible() ? 1 : 0);
}

void add_game(Checksum& sum, const Game& game) {
  add_player(sum, game.player);
  add_monster(sum, game.monster);
  for (const auto& column : game.dungeon) {
    for (const std::uint8_t cell : column) sum.byte(cell);
  }
}

}  // namespace

Checkpoint game_checkpoint(const Game& game) {
  // "state" leaves the screen out, so it is the same in every language.
  Checksum state;
  add_game(state, game);
  Checksum sum;
  add_game(sum, game);
  add_screen(sum, game.lib.machine().screen);
  return Checkpoint{game.lib.random_state(), sum.value(), state.value()};
}

}  // namespace zorka::app
