#include "platform/print_memo.hpp"

#include <array>
#include <cstring>
#include <utility>

#include "platform/library.hpp"
#include "platform/read_only_memory.hpp"
#include "text/sjis.hpp"

namespace zorka::platform {

int plain_cells(std::string_view text, bool stop_at_percent, machine::packed_cell::Word* cells, std::size_t& taken) {
  using machine::Cell;
  using machine::packed_cell::part_bits;
  using machine::packed_cell::Word;
  int columns = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[at]);
    if (stop_at_percent && b == '%') break;
    if (sjis::is_lead_byte(b)) {
      if (at + 1 >= text.size() || !sjis::is_trail_byte(static_cast<std::uint8_t>(text[at + 1]))) return -1;
      if (columns + 2 > machine::kColumns) return -1;
      const Word bytes = b | Word{static_cast<std::uint8_t>(text[at + 1])} << 8;
      cells[columns] = part_bits(Cell::Part::left) | bytes;
      cells[columns + 1] = part_bits(Cell::Part::right) | bytes;
      columns += 2;
      at += 2;
      continue;
    }
    if (b < 0x20 || b == 0x7F || columns + 1 > machine::kColumns) return -1;  // a control (ESC, LF among them)
    cells[columns++] = part_bits(Cell::Part::single) | b;
    ++at;
  }
  taken = at;
  return columns;
}

bool PrintMemo::keep(std::string_view format, const PrintArg* args, std::size_t count, std::string_view bytes,
                     Output& output) {
  Probe p;
  if (bytes.size() > kMaxOutput || !probe(format, args, count, p)) return false;
  // Bytes in read-only memory are known by their place alone; any others
  // are kept beside the key and compared on every look-up.
  bool read_only = in_read_only_image(format.data(), format.size());
  for (std::size_t i = 0; i < count && read_only; ++i) {
    if (p.sizes[i] != kNumber) read_only = in_read_only_image(args[i].text().data(), args[i].text().size());
  }
  if (!read_only && p.key_size > kMaxKeyBytes) return false;
  // The entry used less lately makes way, and is the one used last now.
  const std::size_t way = second_used_[p.set] == 0 ? 1 : 0;
  second_used_[p.set] = static_cast<std::uint8_t>(way);
  Key& key = keys_[p.set * kWays + way];
  Kept& kept = kept_[p.set * kWays + way];
  // A line of text ends in CR LF: the pairs at the end are kept apart from
  // the run before them.
  std::string_view run = bytes;
  int newlines = 0;
  while (run.size() >= 2 && run.substr(run.size() - 2) == "\r\n" && newlines < 0xFF) {
    run.remove_suffix(2);
    ++newlines;
  }
  std::size_t taken = 0;
  const int columns = plain_cells(run, false, kept.cells.data(), taken);
  key.format = reinterpret_cast<std::uintptr_t>(format.data());
  key.format_size = static_cast<std::uint32_t>(format.size());
  key.count = static_cast<std::uint16_t>(count);
  key.key_size = static_cast<std::uint16_t>(p.key_size);
  key.columns = static_cast<std::int16_t>(columns);
  key.output_size = static_cast<std::uint16_t>(bytes.size());
  key.newlines = static_cast<std::uint8_t>(newlines);
  key.read_only = read_only ? 1 : 0;
  key.values = p.values;
  key.sizes = p.sizes;
  if (!read_only) {
    char* stored = key.bytes.data();
    // An empty view may have no data at all, which memcpy must not get.
    const auto append = [&stored](std::string_view piece) {
      if (piece.empty()) return;
      std::memcpy(stored, piece.data(), piece.size());
      stored += piece.size();
    };
    append(format);
    for (std::size_t i = 0; i < count; ++i) {
      if (p.sizes[i] != kNumber) append(args[i].text());
    }
  }
  if (!bytes.empty()) std::memcpy(kept.bytes.data(), bytes.data(), bytes.size());
  output = Output{kept.cells.data(), columns, newlines, std::string_view(kept.bytes.data(), bytes.size())};
  return true;
}

namespace {
// The memos that this thread's libraries gave back, a few at most. A library
// may outlive the thread's pool (a static one, at exit): once the pool is
// gone, memos are made and freed without it, told by a flag that has no
// destructor of its own.
constexpr std::size_t kSpareMemos = 4;
struct SpareMemos {
  std::array<std::unique_ptr<PrintMemo>, kSpareMemos> memos;
  std::size_t count = 0;
  SpareMemos() = default;
  SpareMemos(const SpareMemos&) = delete;
  SpareMemos& operator=(const SpareMemos&) = delete;
  ~SpareMemos();
};
thread_local bool spares_gone = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
thread_local SpareMemos spares;         // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
SpareMemos::~SpareMemos() { spares_gone = true; }
}  // namespace

std::unique_ptr<PrintMemo> PrintMemo::take() {
  if (spares_gone || spares.count == 0) {
    // NOLINTNEXTLINE(modernize-make-unique): make_unique would zero the cells, which keep() writes before use
    return std::unique_ptr<PrintMemo>(new PrintMemo);
  }
  return std::move(spares.memos[--spares.count]);
}

void PrintMemo::give_back(std::unique_ptr<PrintMemo> memo) {
  if (memo == nullptr || spares_gone || spares.count >= kSpareMemos) return;
  spares.memos[spares.count++] = std::move(memo);
}

}  // namespace zorka::platform
