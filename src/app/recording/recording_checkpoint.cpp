#include "app/recording/recording_checkpoint.hpp"

#include <array>
#include <cstdint>

namespace zorka::app {
namespace {

using machine::kColumns;

// --- Version 1: 32-bit FNV-1a, a byte at a time ---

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
  // Each cell as its character's two bytes, its part, colour and mode.
  for (const auto& row : screen.cells().cell_words()) {
    for (const machine::packed_cell::Word w : row) {
      sum.byte(static_cast<std::uint8_t>(w));
      sum.byte(static_cast<std::uint8_t>(w >> 8));
      sum.byte(static_cast<std::uint8_t>(w >> 16));
      sum.byte(static_cast<std::uint8_t>((w >> 24) & 0x0F));
      sum.byte(static_cast<std::uint8_t>(w >> 28));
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

Checkpoint fnv_checkpoint(const Game& game) {
  // "sum" is the game's bytes and then the screen's, so it goes on from "state".
  Checksum state;
  add_game(state, game);
  Checksum sum = state;
  add_screen(sum, game.lib.machine().screen);
  return Checkpoint{game.lib.random_state(), sum.value(), state.value()};
}

// --- Version 2: 64-bit words on four lanes ---

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

constexpr std::uint64_t rotate_left(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// The usual 64-bit finaliser: every input bit reaches every output bit.
constexpr std::uint64_t avalanche(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDULL;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ULL;
  x ^= x >> 33;
  return x;
}

// Words go round the lanes in turn; the lanes do not wait for each other, so
// the hash runs at about a word per cycle. Words are given as values, so the
// hash is the same on every byte order.
class WordHash {
 public:
  void word(std::uint64_t w) {
    std::uint64_t& lane = lanes_[next_];
    lane = rotate_left((lane ^ w) * kPrime1, 29);
    next_ = (next_ + 1) % lanes_.size();
    ++count_;
  }
  [[nodiscard]] std::uint64_t value() const {
    std::uint64_t h = count_ * kPrime2;
    for (const std::uint64_t lane : lanes_) h = rotate_left(h ^ avalanche(lane), 27) * kPrime1;
    return avalanche(h);
  }

 private:
  std::array<std::uint64_t, 4> lanes_ = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
  std::size_t next_ = 0;
  std::uint64_t count_ = 0;
};

// Sixteen-bit numbers four to a word.
template <class Numbers>
void add_numbers(WordHash& hash, const Numbers& numbers) {
  std::uint64_t w = 0;
  int filled = 0;
  for (const std::int16_t v : numbers) {
    w |= std::uint64_t{static_cast<std::uint16_t>(v)} << (16 * filled);
    if (++filled == 4) {
      hash.word(w);
      w = 0;
      filled = 0;
    }
  }
  if (filled > 0) hash.word(w);
}

std::uint64_t game_hash(const Game& game) {
  WordHash hash;
  const PlayerState& p = game.player;
  add_numbers(hash, std::initializer_list<std::int16_t>{p.hp, p.hp_max, p.attack, p.defend, p.iq, p.potion, p.weapon,
                                                        p.armor, p.level, p.exp, p.intellect, p.stamina, p.fortune,
                                                        p.pos_x, p.pos_y, p.moved});
  add_numbers(hash, p.has_item);
  const MonsterState& m = game.monster;
  add_numbers(hash, std::initializer_list<std::int16_t>{m.kind, m.hp, m.hp_max, m.magic, m.power, m.agility});
  // The dungeon's cells eight to a word, column after column.
  std::uint64_t w = 0;
  int filled = 0;
  for (const auto& column : game.dungeon) {
    for (const std::uint8_t cell : column) {
      w |= std::uint64_t{cell} << (8 * filled);
      if (++filled == 8) {
        hash.word(w);
        w = 0;
        filled = 0;
      }
    }
  }
  if (filled > 0) hash.word(w);
  return hash.value();
}

std::uint64_t screen_hash(const machine::TextScreen& screen) {
  WordHash hash;
  // The cells two to a word, as the screen stores them.
  for (const auto& row : screen.cells().cell_words()) {
    static_assert(kColumns % 2 == 0);
    for (std::size_t c = 0; c < row.size(); c += 2) hash.word(std::uint64_t{row[c]} | std::uint64_t{row[c + 1]} << 32);
  }
  hash.word(static_cast<std::uint64_t>(screen.cursor_column()) | static_cast<std::uint64_t>(screen.cursor_row()) << 16 |
            std::uint64_t{screen.cursor_visible() ? 1U : 0U} << 32);
  return hash.value();
}

constexpr std::uint32_t fold(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }

Checkpoint word_checkpoint(const Game& game) {
  const std::uint64_t state = game_hash(game);
  const std::uint64_t sum = avalanche(state * kPrime2 + rotate_left(screen_hash(game.lib.machine().screen), 31));
  return Checkpoint{game.lib.random_state(), fold(sum), fold(state)};
}

}  // namespace

Checkpoint game_checkpoint(const Game& game, int version) {
  // "state" leaves the screen out, so it is the same in every language.
  return version == 1 ? fnv_checkpoint(game) : word_checkpoint(game);
}

}  // namespace zorka::app
