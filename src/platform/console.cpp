// Console output: cursor, colours, cursor and function-row visibility, the
// bell, the two clears and formatted text. Every operation changes the text
// screen's cells directly; its bytes of the console stream (escape sequences
// and text) are made only when someone takes the stream, in a buffer of its
// own on the stack, and reach the listeners as one run. A print call that
// was made before with the same format and arguments is written from the
// memo of print calls (print_memo.hpp): its bytes, and its cells copied in
// one go. Nothing is allocated but the memo, once per thread or so.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/library.hpp"
#include "platform/print_memo.hpp"
#include "text/sjis.hpp"

namespace zorka::platform {
namespace {
constexpr char ESC = '\x1b';
// Console colour digit of each colour number (bit order blue, red, green).
constexpr std::string_view kColorDigits = "04152637";
// Widths past this are no field of the game's; it keeps the padding finite.
constexpr int kMaxWidth = 255;
constexpr std::string_view kBlanks = "                                ";

// The bytes of one escape sequence.
struct Sequence {
  std::array<char, 12> bytes{};
  std::size_t size = 0;
  void put(char byte) { bytes[size++] = byte; }
  [[nodiscard]] std::string_view view() const { return {bytes.data(), size}; }
};

// Carries out one console operation: `direct` changes the cells as reading
// the operation's sequence would; `sequence` makes that sequence. The
// sequence is made only for whoever takes the stream, and is read into the
// cells instead of `direct` when the stream before it left a sequence or a
// pair open (which the sequence then completes or cuts off, as on the
// console).
template <class MakeSequence, class Direct>
[[gnu::noinline, gnu::cold]] void carry_out_with_sequence(machine::Machine& machine, machine::ScreenModel& cells,
                                                          MakeSequence sequence, Direct direct) {
  const Sequence seq = sequence();
  if (machine.streaming()) machine.emit(seq.view());
  if (cells.idle()) {
    direct(cells);
  } else {
    cells.parse(seq.view());
  }
}

// The usual case, nobody taking the stream and nothing left open, is a few
// instructions: the closures hold their arguments by value, so that they stay
// in registers, and the rest is out of line.
template <class MakeSequence, class Direct>
void carry_out(machine::Machine& machine, MakeSequence sequence, Direct direct) {
  if (machine.blind) return;
  machine::ScreenModel& cells = machine.screen.cells();
  if (cells.idle() && !machine.streaming()) [[likely]] {
    direct(cells);
    return;
  }
  carry_out_with_sequence(machine, cells, sequence, direct);
}

}  // namespace

// The cells of texts printed lately. The game prints the same texts again and
// again (its panels on every turn); a text that is plain (characters of one
// or two columns only: no control, no escape, no cut pair) is turned into
// cells once and then only copied, with the attribute of the moment. A text
// is known by where it lies and its size, and its bytes are compared every
// time, so a buffer that now holds other bytes is read afresh.
struct PlainTextCache {
  static constexpr std::size_t kMaxBytes = std::size_t{2} * machine::kColumns;
  struct Entry {
    const char* source = nullptr;
    std::size_t size = 0;
    bool format = false;  // read as a format's text: up to its first '%'
    bool plain = false;
    std::size_t taken = 0;  // bytes the reading takes
    int columns = 0;
    // Both written by fill() before they are read; left unset until then,
    // so that making the cache costs little.
    std::array<char, kMaxBytes> bytes;                                // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<machine::packed_cell::Word, machine::kColumns> cells;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  };
  static constexpr int kIndexBits = 9;
  std::array<Entry, std::size_t{1} << kIndexBits> entries;

  // The entry of `text`, made now if it is not there; nullptr for a text
  // too long to keep.
  const Entry* find(std::string_view text, bool format) {
    if (text.size() > kMaxBytes) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(text.data());
    // Fibonacci hashing of the key: its top bits pick the entry.
    const std::uint64_t key =
        (std::uint64_t{address} ^ (std::uint64_t{text.size()} << 48) ^ (format ? 1ULL << 63 : 0)) *
        0x9E3779B97F4A7C15ULL;
    Entry& entry = entries[static_cast<std::size_t>(key >> (64 - kIndexBits))];
    if (entry.source == text.data() && entry.size == text.size() && entry.format == format &&
        std::memcmp(entry.bytes.data(), text.data(), text.size()) == 0) {
      return &entry;
    }
    fill(entry, text, format);
    return &entry;
  }

 private:
  static void fill(Entry& entry, std::string_view text, bool format) {
    entry.source = text.data();
    entry.size = text.size();
    entry.format = format;
    if (!text.empty()) std::memcpy(entry.bytes.data(), text.data(), text.size());
    const int columns = plain_cells(text, format, entry.cells.data(), entry.taken);
    entry.plain = columns >= 0;
    entry.columns = columns;
  }
};

Library::Library(machine::Machine& machine, machine::Driver& driver) : machine_(machine), driver_(driver) {}

Library::~Library() { PrintMemo::give_back(std::move(print_memo_)); }

namespace {

// A decimal number right-aligned in a field: the digits from the end of the
// buffer back, then as much of the padding as the buffer holds, so that the
// usual field is one piece; the padding that did not fit comes first.
struct Digits {
  std::array<char, 32> buffer{};
  int padding_left = 0;
  std::string_view field(int value, int width) {
    std::size_t at = buffer.size();
    auto magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      buffer[--at] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) buffer[--at] = '-';
    int padding = width - static_cast<int>(buffer.size() - at);
    if (padding > static_cast<int>(at)) {
      padding_left = padding - static_cast<int>(at);
      padding = static_cast<int>(at);
    }
    for (; padding > 0; --padding) buffer[--at] = ' ';
    return {buffer.data() + at, buffer.size() - at};
  }
};

// One operation's text on its way to the screen. With nobody taking the
// stream, every piece is read into the cells at once, straight from where it
// lies; otherwise the bytes gather in the buffer and reach the listeners and
// the cells as one run (a text longer than the buffer as several, in order).
class RunWriter {
 public:
  RunWriter(machine::Machine& machine, std::unique_ptr<PlainTextCache>& cache)
      : machine_(machine), cells_(machine.screen.cells()), streaming_(machine.streaming()), cache_(cache) {}
  RunWriter(const RunWriter&) = delete;
  RunWriter& operator=(const RunWriter&) = delete;
  ~RunWriter() = default;

  void raw(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data at all, which memcpy must not get
    if (!streaming_) {
      cells_.parse(bytes);
      return;
    }
    while (bytes.size() > buffer_.size() - size_) {
      const std::size_t part = buffer_.size() - size_;
      std::memcpy(buffer_.data() + size_, bytes.data(), part);
      size_ += part;
      bytes.remove_prefix(part);
      finish();
    }
    if (bytes.empty()) return;  // an empty view may have no data to copy from
    std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void blanks(int count) {
    for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
      raw(kBlanks.substr(0, std::min<std::size_t>(kBlanks.size(), static_cast<std::size_t>(count))));
    }
  }
  void character(char byte) {
    if (!streaming_) {
      cells_.write_text(std::string_view(&byte, 1));
      return;
    }
    if (byte == '\n') {
      raw("\r\n");
      return;
    }
    if (size_ == buffer_.size()) finish();
    buffer_[size_++] = byte;
  }
  // Text as standard output in text mode writes it: LF becomes CR LF.
  void text(std::string_view bytes) {
    if (!streaming_) {
      if (bytes.empty()) return;
      const PlainTextCache::Entry* plain = cached(bytes, false);
      if (plain != nullptr && plain->taken == bytes.size()) {
        cells_.write_plain_run(plain->cells.data(), plain->columns);
      } else {
        cells_.write_text(bytes);
      }
      return;
    }
    for (;;) {
      const std::size_t newline = bytes.find('\n');
      if (newline == std::string_view::npos) break;
      raw(bytes.substr(0, newline));
      raw("\r\n");
      bytes.remove_prefix(newline + 1);
    }
    raw(bytes);
  }
  // The text of a format up to its first '%', whose place it returns
  // (npos: none).
  std::size_t format_text(std::string_view format) {
    if (!streaming_) {
      const PlainTextCache::Entry* plain = cached(format, true);
      std::size_t taken = 0;
      if (plain != nullptr) {
        cells_.write_plain_run(plain->cells.data(), plain->columns);
        taken = plain->taken;
      } else {
        taken = cells_.write_format_text(format);
      }
      return taken == format.size() ? std::string_view::npos : taken;
    }
    const std::size_t percent = format.find('%');
    text(format.substr(0, percent));
    return percent;
  }
  // A decimal number right-aligned in `width` columns.
  void number(int value, int width) {
    Digits digits;
    const std::string_view field = digits.field(value, width);
    blanks(digits.padding_left);
    raw(field);
  }
  // The cache's plain entry for `text` when its cells can be written here
  // and now, else nullptr.
  const PlainTextCache::Entry* cached(std::string_view text, bool format) {
    if (cache_ == nullptr) cache_.reset(new PlainTextCache);  // NOLINT(modernize-make-unique): no zeroing wanted
    const PlainTextCache::Entry* entry = cache_->find(text, format);
    if (entry == nullptr || !entry->plain || !cells_.plain_run_fits(entry->columns)) return nullptr;
    return entry;
  }
  void finish() {
    if (size_ > 0) {
      const std::string_view run(buffer_.data(), size_);
      machine_.emit(run);
      cells_.parse(run);
    }
    size_ = 0;
  }

 private:
  machine::Machine& machine_;
  machine::ScreenModel& cells_;
  bool streaming_;
  std::unique_ptr<PlainTextCache>& cache_;
  std::array<char, 256> buffer_;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled before it is read
  std::size_t size_ = 0;
};
}  // namespace

std::int16_t Library::locate_with_sequence(std::int16_t column, std::int16_t row) {
  carry_out(
      machine_,
      [=] {
        // ESC [ row ; column H, both counted from 1, at most two digits each.
        Sequence seq;
        const auto put = [&seq](int value) {
          if (value >= 10) seq.put(static_cast<char>('0' + value / 10));
          seq.put(static_cast<char>('0' + value % 10));
        };
        seq.put(ESC);
        seq.put('[');
        put(row + 1);
        seq.put(';');
        put(column + 1);
        seq.put('H');
        return seq;
      },
      [=](machine::ScreenModel& cells) { cells.locate(column, row); });
  return 1;
}

std::int16_t Library::set_color_with_sequence(std::int16_t mode, std::int16_t color) {
  carry_out(
      machine_,
      [=] {
        // The reset, then the mode and the colour's digit.
        Sequence seq;
        for (const char c : {ESC, '[', 'm', ESC, '['}) seq.put(c);
        if (mode == MODE_PLAIN) {
          seq.put('3');
        } else if (mode == MODE_REVERSE) {
          seq.put('4');
        } else {
          for (const char c : {'5', ';', '3'}) seq.put(c);
        }
        seq.put(kColorDigits[static_cast<std::size_t>(color)]);
        seq.put('m');
        return seq;
      },
      [=](machine::ScreenModel& cells) {
        cells.set_attribute(machine::Attribute{static_cast<std::uint8_t>(color), static_cast<machine::Mode>(mode)});
      });
  return 1;
}

namespace {
// ESC [ > digit h (hide) or l (show).
Sequence visibility_sequence(char digit, std::int16_t flag) {
  Sequence seq;
  for (const char c : {ESC, '[', '>', digit, static_cast<char>('h' + 4 * flag)}) seq.put(c);
  return seq;
}
}  // namespace

std::int16_t Library::show_cursor_with_sequence(std::int16_t flag) {
  carry_out(
      machine_, [=] { return visibility_sequence('5', flag); },
      [=](machine::ScreenModel& cells) { cells.show_cursor(flag == 1); });
  return 1;
}

std::int16_t Library::show_function_row(std::int16_t flag) {
  if (flag < 0 || flag > 1) return -1;
  carry_out(
      machine_, [=] { return visibility_sequence('1', flag); },
      [=](machine::ScreenModel& cells) { cells.show_function_row(flag == 1); });
  return 1;
}

namespace {
Sequence fixed_sequence(std::string_view bytes) {
  Sequence seq;
  for (const char c : bytes) seq.put(c);
  return seq;
}
}  // namespace

std::int16_t Library::buzzer(std::int16_t mode) {
  if (mode < 0 || mode > 2) return -1;
  if (mode == 1) {
    carry_out(
        machine_, [] { return fixed_sequence("\a"); }, [](machine::ScreenModel& cells) { cells.ring(); });
  } else {
    machine_.buzzer.sounding = (mode == 2);
  }
  return 1;
}

void Library::clear_screen() {
  carry_out(
      machine_, [] { return fixed_sequence("\x1b*"); }, [](machine::ScreenModel& cells) { cells.clear(); });
}

void Library::clear_to_end() {
  carry_out(
      machine_, [] { return fixed_sequence("\x1b[0J"); }, [](machine::ScreenModel& cells) { cells.clear_to_end(); });
}

void Library::write_text(std::string_view bytes) {
  if (machine_.blind) return;
  RunWriter out(machine_, text_cache_);
  out.text(bytes);
  out.finish();
}

void Library::put_line(std::string_view text) {
  if (machine_.blind) return;
  // For a text without NUL, what print("%s\n", text) writes: it is kept in
  // the memo of print calls with them.
  if (text.find('\0') == std::string_view::npos) {
    const PrintArg arg(text);
    print_list("%s\n", &arg, 1);
    return;
  }
  RunWriter out(machine_, text_cache_);
  out.text(text);
  out.raw("\r\n");
  out.finish();
}

namespace {

// The whole output of a print call as the stream takes it, when it is short
// enough to keep.
class ByteSink {
 public:
  void raw(std::string_view bytes) {
    if (bytes.size() > buffer_.size() - size_) {
      overflowed_ = true;
      return;
    }
    if (bytes.empty()) return;  // an empty view may have no data at all, which memcpy must not get
    std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void blanks(int count) {
    for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
      raw(kBlanks.substr(0, std::min<std::size_t>(kBlanks.size(), static_cast<std::size_t>(count))));
    }
  }
  void character(char byte) { byte == '\n' ? raw("\r\n") : raw(std::string_view(&byte, 1)); }
  // Text as standard output in text mode writes it: LF becomes CR LF.
  void text(std::string_view bytes) {
    for (std::size_t newline = bytes.find('\n'); newline != std::string_view::npos; newline = bytes.find('\n')) {
      raw(bytes.substr(0, newline));
      raw("\r\n");
      bytes.remove_prefix(newline + 1);
    }
    raw(bytes);
  }
  std::size_t format_text(std::string_view format) {
    const std::size_t percent = format.find('%');
    text(format.substr(0, percent));
    return percent;
  }
  void number(int value, int width) {
    Digits digits;
    const std::string_view field = digits.field(value, width);
    blanks(digits.padding_left);
    raw(field);
  }
  [[nodiscard]] bool overflowed() const { return overflowed_; }
  [[nodiscard]] std::string_view bytes() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, PrintMemo::kMaxOutput>
      buffer_;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled before it is read
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

// Formats a print call into `out` (a RunWriter or a ByteSink) piece by piece.
template <class Out>
void format_into(Out& out, std::string_view format, const PrintArg* args, std::size_t count) {
  std::size_t next = 0;
  while (!format.empty()) {
    const std::size_t percent = out.format_text(format);
    if (percent == std::string_view::npos) break;
    format.remove_prefix(percent);
    std::size_t j = 1;
    int width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
      width = std::min(width * 10 + (format[j++] - '0'), kMaxWidth);
    }
    if (j >= format.size()) {
      out.text(format);  // a conversion cut off by the end of the format
      break;
    }
    const char conversion = format[j];
    if (conversion == '%') {
      out.character('%');
    } else if ((conversion == 'd' || conversion == 's' || conversion == 'c') && next < count) {
      const PrintArg& arg = args[next++];
      if (conversion == 'd') {
        out.number(arg.is_text() ? 0 : arg.number(), width);
      } else if (conversion == 'c') {
        out.character(static_cast<char>(arg.number() & 0xFF));
      } else {
        std::string_view text = arg.text();
        text = text.substr(0, text.find('\0'));
        out.blanks(width - static_cast<int>(text.size()));
        out.text(text);
      }
    } else {
      out.text(format.substr(0, j + 1));  // not a conversion: written as it stands
    }
    format.remove_prefix(j + 1);
  }
}

}  // namespace

inline void Library::write_output(const PrintMemo::Output& output) {
  // The whole output reaches the listeners as one run, as a run of the
  // writer's buffer does.
  if (output.bytes.empty()) return;
  if (machine_.streaming()) machine_.emit(output.bytes);
  machine::ScreenModel& cells = machine_.screen.cells();
  if (output.columns >= 0 && cells.plain_run_fits(output.columns)) {
    cells.write_plain_run(output.cells, output.columns);
    for (int k = 0; k < output.newlines; ++k) cells.carriage_return_line_feed();
  } else {
    cells.parse(output.bytes);
  }
}

void Library::print_list(std::string_view format, const PrintArg* args, std::size_t count) {
  if (machine_.blind) return;
  PrintMemo::Output output;
  if (print_memo_ != nullptr && print_memo_->find(format, args, count, output)) [[likely]] {
    write_output(output);
    return;
  }
  print_afresh(format, args, count);
}

void Library::print_afresh(std::string_view format, const PrintArg* args, std::size_t count) {
  if (print_memo_ == nullptr) print_memo_ = PrintMemo::take();
  ByteSink sink;
  format_into(sink, format, args, count);
  if (sink.overflowed()) {
    // Too long to keep: written piece by piece.
    RunWriter out(machine_, text_cache_);
    format_into(out, format, args, count);
    out.finish();
    return;
  }
  PrintMemo::Output output;
  // A call whose key is too long to keep is written from the sink.
  if (!print_memo_->keep(format, args, count, sink.bytes(), output)) {
    output = PrintMemo::Output{nullptr, -1, 0, sink.bytes()};
  }
  write_output(output);
}

}  // namespace zorka::platform
