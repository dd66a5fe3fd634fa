#include "app/recording/recording_checkpoint.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Four lanes, each taking every fourth word: the lanes do not wait for each
// other, so the hash runs at about a word per cycle. Words are given as
// values, so the hash is the same on every byte order.
class WordHash {
 public:
  // Words w0..w3 go to lanes 0..3.
  void words(std::uint64_t w0, std::uint64_t w1, std::uint64_t w2, std::uint64_t w3) {
    a_ = step(a_, w0);
    b_ = step(b_, w1);
    c_ = step(c_, w2);
    d_ = step(d_, w3);
    count_ += 4;
  }
  [[nodiscard]] std::uint64_t value() const {
    std::uint64_t h = count_ * kPrime2;
    for (const std::uint64_t lane : {a_, b_, c_, d_}) h = rotate_left(h ^ avalanche(lane), 27) * kPrime1;
    return avalanche(h);
  }

 private:
  static constexpr std::uint64_t step(std::uint64_t lane, std::uint64_t w) {
    return rotate_left((lane ^ w) * kPrime1, 29);
  }
  std::uint64_t a_ = kPrime1;
  std::uint64_t b_ = kPrime2;
  std::uint64_t c_ = ~kPrime1;
  std::uint64_t d_ = ~kPrime2;
  std::uint64_t count_ = 0;
};

// Sixteen-bit numbers four to a word, sixteen to a round of the lanes (the
// rest zero).
template <std::size_t N>
void add_numbers(WordHash& hash, const std::array<std::int16_t, N>& numbers) {
  std::array<std::uint64_t, 4> w{};
  for (std::size_t round = 0; round < N; round += 16) {
    w = {};
    for (std::size_t i = round; i < N && i < round + 16; ++i) {
      w[(i - round) / 4] |= std::uint64_t{static_cast<std::uint16_t>(numbers[i])} << (16 * (i % 4));
    }
    hash.words(w[0], w[1], w[2], w[3]);
  }
}

// Eight bytes from `at` as one word, the first the lowest: on a
// little-endian machine, the bytes as they lie, read at once.
std::uint64_t byte_word(const std::uint8_t* at) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, at, sizeof w);
  } else {
    for (int k = 7; k >= 0; --k) w = w << 8 | at[k];
  }
  return w;
}

// Two 32-bit cells from `at` as one word, the first the lower half: on a
// little-endian machine, their eight bytes as byte_word reads them.
std::uint64_t cell_pair(const std::uint32_t* at) {
  if constexpr (std::endian::native == std::endian::little) {
    std::array<std::uint8_t, 8> bytes{};
    std::memcpy(bytes.data(), at, bytes.size());
    return byte_word(bytes.data());
  } else {
    return std::uint64_t{at[0]} | std::uint64_t{at[1]} << 32;
  }
}

std::uint64_t game_hash(const Game& game) {
  WordHash hash;
  const PlayerState& p = game.player;
  add_numbers(
      hash, std::array<std::int16_t, 16>{p.hp, p.hp_max, p.attack, p.defend, p.iq, p.potion, p.weapon, p.armor, p.level,
                                         p.exp, p.intellect, p.stamina, p.fortune, p.pos_x, p.pos_y, p.moved});
  add_numbers(hash, p.has_item);
  const MonsterState& m = game.monster;
  add_numbers(hash, std::array<std::int16_t, 6>{m.kind, m.hp, m.hp_max, m.magic, m.power, m.agility});
  // The dungeon's cells column after column, eight to a word, the last
  // words padded with zeros.
  constexpr std::size_t kCells = sizeof(Dungeon);
  static_assert(sizeof(Dungeon) == std::size_t{MAP_SIZE} * MAP_SIZE);
  static_assert(sizeof(game.dungeon[0]) == MAP_SIZE, "the columns lie one after another");
  std::array<std::uint8_t, (kCells + 31) / 32 * 32> cells{};
  std::memcpy(cells.data(), &game.dungeon, kCells);
  for (std::size_t k = 0; k < cells.size(); k += 32) {
    hash.words(byte_word(&cells[k]), byte_word(&cells[k + 8]), byte_word(&cells[k + 16]), byte_word(&cells[k + 24]));
  }
  return hash.value();
}

std::uint64_t screen_hash(const machine::TextScreen& screen) {
  WordHash hash;
  // The cells as the screen stores them, two to a word.
  for (const auto& row : screen.cells().cell_words()) {
    static_assert(kColumns % 8 == 0);
    for (std::size_t c = 0; c < row.size(); c += 8) {
      const std::uint32_t* at = &row[c];
      hash.words(cell_pair(at), cell_pair(at + 2), cell_pair(at + 4), cell_pair(at + 6));
    }
  }
  hash.words(static_cast<std::uint64_t>(screen.cursor_column()), static_cast<std::uint64_t>(screen.cursor_row()),
             screen.cursor_visible() ? 1U : 0U, 0);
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
