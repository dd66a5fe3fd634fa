// What whole print calls wrote lately. The game prints the same few texts
// with the same numbers again and again (its panels on every turn), so the
// complete output of a call is kept: its console bytes and, when they are
// plain text, the cells they make, which are then written with one copy in
// the attribute of the moment.
//
// A call is known by its format (where it lies, its size and its bytes) and
// its arguments (each number's value; each text's place, size and bytes):
// the output depends on nothing else, so a kept output is right for any
// library, screen or moment. Every byte of the key is compared on every
// look-up, so a buffer that now holds other bytes is formatted afresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "machine/screen_model.hpp"
#include "platform/print_arg.hpp"

namespace zorka::platform {

// The cells of `text` read as plain text (characters of one or two columns
// only: no control, no escape, no cut or invalid pair), as many as fit in a
// row: the number of columns, or -1 for a text that is not plain. With
// `stop_at_percent`, the reading ends at the first '%' and `taken` says how
// many bytes it took.
int plain_cells(std::string_view text, bool stop_at_percent, machine::packed_cell::Word* cells, std::size_t& taken);

class PrintMemo {
 public:
  static constexpr std::size_t kMaxArgs = 3;
  static constexpr std::size_t kMaxKeyBytes = 68;
  // Outputs longer than this are not kept (two rows of double-width text).
  static constexpr std::size_t kMaxOutput = std::size_t{2} * machine::kColumns;

  // One kept output: its console bytes, and when they are a plain run
  // followed by CR LF pairs only, the run's cells (columns >= 0) and the
  // number of pairs.
  struct Output {
    const machine::packed_cell::Word* cells = nullptr;
    int columns = -1;
    int newlines = 0;
    std::string_view bytes;
  };

  // The kept output of the call, if this very call was kept.
  [[nodiscard]] bool find(std::string_view format, const PrintArg* args, std::size_t count, Output& output) const {
    // The game's calls have few arguments: the loops over them are unrolled.
    switch (count) {
      case 0: return find_of<0>(format, args, output);
      case 1: return find_of<1>(format, args, output);
      case 2: return find_of<2>(format, args, output);
      case 3: return find_of<3>(format, args, output);
      default: return false;
    }
  }
  // Keeps `bytes`, the whole output of the call, unless the call's key or
  // its output is too long to keep; true with `output` set when it is kept.
  bool keep(std::string_view format, const PrintArg* args, std::size_t count, std::string_view bytes, Output& output);

  // A memo for the library being made: one that a library of this thread
  // gave back (so a new game starts with what the last one printed), or a
  // new one.
  static std::unique_ptr<PrintMemo> take();
  // Hands a library's memo back for the next library of this thread.
  static void give_back(std::unique_ptr<PrintMemo> memo);

 private:
  // Two entries a set, so that two calls the game makes often rarely keep
  // putting each other out; the one used less lately makes way.
  static constexpr int kSetBits = 8;
  static constexpr std::size_t kWays = 2;
  static constexpr std::size_t kEntries = kWays << kSetBits;
  static constexpr std::uint32_t kNumber = 0xFFFFFFFFU;  // the size that marks a number argument

  // What a call is known by; the bytes are the format's, then each text
  // argument's, one after the other. Two cache lines.
  struct alignas(64) Key {
    std::uintptr_t format = 0;  // 0: an empty entry
    std::uint32_t format_size = 0;
    std::uint16_t count = 0;
    std::uint16_t key_size = 0;
    std::int16_t columns = -1;
    std::uint16_t output_size = 0;
    std::uint8_t newlines = 0;
    // 1 when the format and every text argument lie in the program's
    // read-only memory: bytes that cannot have changed since the call was
    // kept, and are neither kept nor compared.
    std::uint8_t read_only = 0;
    std::array<std::uint64_t, kMaxArgs> values{};  // a number's value, or a text's address
    std::array<std::uint32_t, kMaxArgs> sizes{};   // a text's size, or kNumber
    // Written by keep() before it is read (unless read_only); left unset
    // until then, so that making the memo costs little.
    std::array<char, kMaxKeyBytes> bytes;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  };
  static_assert(sizeof(Key) == 128);
  struct Kept {
    // Both written by keep() before they are read.
    std::array<machine::packed_cell::Word, machine::kColumns> cells;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<char, kMaxOutput> bytes;                               // NOLINT(cppcoreguidelines-pro-type-member-init)
  };

  // The call's key fields and the entry it belongs in; false for a call
  // that is not kept (too many arguments, too many bytes).
  struct Probe {
    // Only the call's own arguments are written and read.
    std::array<std::uint64_t, kMaxArgs> values;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<std::uint32_t, kMaxArgs> sizes;   // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::size_t key_size = 0;
    std::size_t set = 0;
  };
  static bool probe(std::string_view format, const PrintArg* args, std::size_t count, Probe& p);
  template <std::size_t kCount>
  [[nodiscard]] bool find_of(std::string_view format, const PrintArg* args, Output& output) const;

  // True when `key` is the call's.
  [[gnu::always_inline]] static bool matches(const Key& key, std::string_view format, const PrintArg* args,
                                             std::size_t count, const Probe& p);

  std::array<Key, kEntries> keys_;
  std::array<Kept, kEntries> kept_;
  // For each set: 1 when its second entry was used last.
  mutable std::array<std::uint8_t, std::size_t{1} << kSetBits> second_used_{};
};

namespace print_memo_detail {
// Equal bytes, compared a word at a time: the keys are short, and a call
// into the C library costs more than the comparison itself.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  const auto word8 = [](const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const auto word4 = [](const char* p) {
    std::uint32_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    for (; n > 8; n -= 8, a += 8, b += 8) {
      if (word8(a) != word8(b)) return false;
    }
    // The last word overlaps the one before it, which is equal.
    return word8(a + n - 8) == word8(b + n - 8);
  }
  if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
  for (std::size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

}  // namespace print_memo_detail

// Always inlined, so that find_of's count is known in its loops.
[[gnu::always_inline]] inline bool PrintMemo::probe(std::string_view format, const PrintArg* args, std::size_t count,
                                                    Probe& p) {
  if (count > kMaxArgs || format.data() == nullptr) return false;
  std::size_t key_size = format.size();
  const auto address = reinterpret_cast<std::uintptr_t>(format.data());
  // Each argument's word is mixed on its own, so that the products do not
  // wait for each other; the top bits of the last product pick the entry.
  constexpr std::array<std::uint64_t, kMaxArgs> kMix = {0xD6E8FEB86659FD93ULL, 0xA0761D6478BD642FULL,
                                                        0xE7037ED1A0B428DBULL};
  std::uint64_t hash = std::uint64_t{address} ^ (std::uint64_t{format.size()} << 40) ^ (std::uint64_t{count} << 56);
  for (std::size_t i = 0; i < count; ++i) {
    const PrintArg& arg = args[i];
    if (arg.is_text()) {
      p.values[i] = reinterpret_cast<std::uintptr_t>(arg.text().data());
      p.sizes[i] = static_cast<std::uint32_t>(arg.text().size());
      key_size += arg.text().size();
      if (arg.text().size() >= kNumber) return false;
    } else {
      p.values[i] = static_cast<std::uint32_t>(arg.number());
      p.sizes[i] = kNumber;
    }
    hash ^= (p.values[i] ^ (std::uint64_t{p.sizes[i]} << 32)) * kMix[i];
  }
  hash *= 0x9E3779B97F4A7C15ULL;
  // A key too long to hold its bytes is kept only when they need no
  // keeping (keep() tells), so it may still be found.
  if (key_size > std::numeric_limits<std::uint16_t>::max()) return false;
  p.key_size = key_size;
  p.set = static_cast<std::size_t>(hash >> (64 - kSetBits));
  return true;
}

[[gnu::always_inline]] inline bool PrintMemo::matches(const Key& key, std::string_view format, const PrintArg* args,
                                                      std::size_t count, const Probe& p) {
  if (key.format != reinterpret_cast<std::uintptr_t>(format.data()) || key.format_size != format.size() ||
      key.count != count || key.key_size != p.key_size) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (key.values[i] != p.values[i] || key.sizes[i] != p.sizes[i]) return false;
  }
  if (key.read_only != 0) return true;
  const char* stored = key.bytes.data();
  if (!print_memo_detail::same_bytes(stored, format.data(), format.size())) return false;
  stored += format.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (p.sizes[i] == kNumber) continue;
    const std::string_view text = args[i].text();
    if (!print_memo_detail::same_bytes(stored, text.data(), text.size())) return false;
    stored += text.size();
  }
  return true;
}

template <std::size_t kCount>
[[gnu::always_inline]] inline bool PrintMemo::find_of(std::string_view format, const PrintArg* args,
                                                      Output& output) const {
  Probe p;
  if (!probe(format, args, kCount, p)) return false;
  for (std::size_t way = 0; way < kWays; ++way) {
    const std::size_t entry = p.set * kWays + way;
    const Key& key = keys_[entry];
    if (!matches(key, format, args, kCount, p)) continue;
    second_used_[p.set] = static_cast<std::uint8_t>(way);
    const Kept& kept = kept_[entry];
    output = Output{kept.cells.data(), key.columns, key.newlines, std::string_view(kept.bytes.data(), key.output_size)};
    return true;
  }
  return false;
}

}  // namespace zorka::platform
