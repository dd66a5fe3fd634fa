#include "machine/screen_model.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "text/sjis.hpp"

namespace zorka::machine {
namespace {
constexpr std::uint8_t ESC = 0x1B;
constexpr int kFunctionRow = kRows - 1;
// Colour number of each console colour digit (the digit's bit 0 is red,
// bit 1 green, bit 2 blue; the number's bit 0 is blue, bit 1 red, bit 2 green).
constexpr std::uint8_t kColorOfDigit[8] = {0, 2, 4, 6, 1, 3, 5, 7};
// Longer parameter strings than this are no sequence of this console.
constexpr std::size_t kMaxSequence = 32;
constexpr int kMaxParameters = 8;
// What the key prompts write at every poll: the reset and white.
constexpr std::string_view kPollColor = "\x1b[m\x1b[37m";

bool is_csi_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_csi_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool is_csi_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// How the plain reading treats a byte: a character of its own, the first of
// a pair, or a control (ESC among them).
enum class ByteClass : std::uint8_t { single, lead, control };
constexpr std::array<ByteClass, 256> kByteClass = [] {
  std::array<ByteClass, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto u = static_cast<std::uint8_t>(b);
    if (sjis::is_lead_byte(u)) {
      table[b] = ByteClass::lead;
    } else if (u < 0x20 || u == 0x7F) {
      table[b] = ByteClass::control;
    } else {
      table[b] = ByteClass::single;
    }
  }
  return table;
}();

constexpr std::array<bool, 256> kTrailByte = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = sjis::is_trail_byte(static_cast<std::uint8_t>(b));
  return table;
}();

// True when the eight bytes at `at` are all 20h..7Eh (the usual bit tricks:
// a byte below 20h, or one above 7Eh, sets its top bit in one of the terms).
bool all_printable_ascii(const std::uint8_t* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kTops = 0x8080808080808080ULL;
  std::uint64_t x = 0;
  std::memcpy(&x, at, sizeof x);
  const std::uint64_t below = (x - kOnes * 0x20) & ~x & kTops;
  const std::uint64_t above = ((x + kOnes) | x) & kTops;
  return (below | above) == 0;
}

// True when one of the eight bytes at `at` is `byte`.
bool has_byte(const std::uint8_t* at, std::uint8_t byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kTops = 0x8080808080808080ULL;
  std::uint64_t x = 0;
  std::memcpy(&x, at, sizeof x);
  x ^= kOnes * byte;
  return ((x - kOnes) & ~x & kTops) != 0;
}

// Reads the decimal parameters of a sequence body as the console does: an
// empty parameter is -1 (absent), values stop growing at 9999, parameters
// after the eighth are dropped. False for a body with any other byte.
bool read_parameters(std::string_view body, int* params, int& count) {
  count = 0;
  int value = -1;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      if (count < kMaxParameters) params[count++] = value;
      value = -1;
    } else {
      return false;
    }
  }
  if (count < kMaxParameters) params[count++] = value;
  return true;
}

// The parameters of the colour sequence that begins at bytes[0] (an ESC),
// when the sequence is one that the console carries out.
bool read_color_sequence(std::string_view bytes, int* params, int& count) {
  if (bytes.size() < 3 || bytes[1] != '[') return false;
  std::size_t end = 2;
  while (end < bytes.size() && (is_csi_parameter(static_cast<std::uint8_t>(bytes[end])) ||
                                is_csi_intermediate(static_cast<std::uint8_t>(bytes[end])))) {
    ++end;
  }
  if (end >= bytes.size() || bytes[end] != 'm') return false;
  const std::string_view body = bytes.substr(2, end - 2);
  if (body.size() > kMaxSequence || (!body.empty() && body[0] == '>')) return false;
  return read_parameters(body, params, count);
}

// The attribute in force after `bytes`, which begin between sequences, given
// the one before them: read from the last colour sequences back to the last
// reset, so only the end of the bytes is looked at.
Attribute attribute_after(std::string_view bytes, Attribute before) {
  bool color_known = false;
  bool mode_known = false;
  Attribute result = before;
  for (std::size_t at = bytes.size(); at > 0 && !(color_known && mode_known);) {
    --at;
    if (static_cast<std::uint8_t>(bytes[at]) != ESC) continue;
    int params[kMaxParameters];
    int count = 0;
    if (!read_color_sequence(bytes.substr(at), params, count)) continue;
    for (int i = count - 1; i >= 0; --i) {
      const int p = params[i] < 0 ? 0 : params[i];
      if (p == 0) {
        if (!color_known) result.color = Attribute{}.color;
        if (!mode_known) result.mode = Attribute{}.mode;
        return result;
      }
      if ((p == 5 || p == 7) && !mode_known) {
        result.mode = p == 5 ? Mode::blink : Mode::reverse;
        mode_known = true;
      } else if (p >= 30 && p <= 37 && !color_known) {
        result.color = kColorOfDigit[p - 30];
        color_known = true;
      } else if (p >= 40 && p <= 47) {
        if (!color_known) result.color = kColorOfDigit[p - 40];
        if (!mode_known) result.mode = Mode::reverse;
        color_known = mode_known = true;
      }
    }
  }
  return result;
}

}  // namespace

std::uint32_t Cell::code_point() const {
  if (part == Part::single) {
    const std::uint32_t cp = sjis::decode_single(first);
    return (cp == 0 && first != 0) ? 0xFFFD : cp;
  }
  const std::uint32_t cp = sjis::decode_pair(first, second);
  return cp == 0 ? 0xFFFD : cp;
}

void ScreenModel::parse(std::string_view bytes) { read<Reading::stream>(bytes); }

void ScreenModel::write_text(std::string_view bytes) { read<Reading::text>(bytes); }

std::size_t ScreenModel::write_format_text(std::string_view bytes) { return read<Reading::format>(bytes); }

template <ScreenModel::Reading kReading>
std::size_t ScreenModel::read(std::string_view bytes) {
  const auto* const begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* at = begin;
  const auto* const end = at + bytes.size();
  while (at < end) {
    if constexpr (kReading != Reading::stream) {
      if (kReading == Reading::format && *at == '%') break;
      if (*at == '\n') {
        // What text mode writes for it, read as those two bytes.
        feed('\r');
        feed('\n');
        ++at;
        continue;
      }
    }
    if (pending_ == Pending::none) {
      const std::uint8_t* next = at;
      if (*at == ESC) {
        next = escape_run(at, end);
      } else if (kByteClass[*at] != ByteClass::control && (kReading != Reading::format || *at != '%')) {
        next = text_run<kReading == Reading::format>(at, end);
      }
      if (next != at) {
        at = next;
        continue;
      }
    }
    feed(*at++);
  }
  return static_cast<std::size_t>(at - begin);
}

template <bool kStopAtPercent>
const std::uint8_t* ScreenModel::text_run(const std::uint8_t* at, const std::uint8_t* end) {
  // A byte that ends the run: a control, or in a format its '%'.
  const auto ends_run = [](std::uint8_t b) {
    return kByteClass[b] == ByteClass::control || (kStopAtPercent && b == '%');
  };
  const auto single_byte = [](std::uint8_t b) {
    return kByteClass[b] == ByteClass::single && (!kStopAtPercent || b != '%');
  };
  for (;;) {
    if (kByteClass[*at] == ByteClass::lead) {
      if (end - at < 2) return at;  // the pair's second byte comes with the next run
      if (cursor_column_ == kColumns - 1) {
        // A full-width character never straddles the edge: it starts the next row.
        cursor_column_ = 0;
        line_feed();
      }
    }
    Row& row = cells_[cursor_row_];
    int column = cursor_column_;
    // Overwriting one half of a double-width character blanks the other
    // half; inside the stretch every such half is overwritten anyway, so
    // only its two ends need looking at.
    if (column > 0 && part_of(row[column]) == Cell::Part::right) row[column - 1] = kBlank;
    const Word attr = attr_bits_;
    const Word single = attr | part_bits(Cell::Part::single);
    const Word left = attr | part_bits(Cell::Part::left);
    const Word right = attr | part_bits(Cell::Part::right);
    // A lead byte just before a format's '%' is left to be completed by
    // what the conversion writes, as the console would complete it.
    bool lead_before_percent = false;
    for (;;) {
      const std::uint8_t* const stop = at + std::min<std::ptrdiff_t>(end - at, kColumns - column);
      // Printable ASCII eight bytes at a time, then byte by byte.
      while (stop - at >= 8 && all_printable_ascii(at) && (!kStopAtPercent || !has_byte(at, '%'))) {
        for (int k = 0; k < 8; ++k) row[column + k] = single | at[k];
        column += 8;
        at += 8;
      }
      while (at < stop && single_byte(*at)) row[column++] = single | *at++;
      // A lead byte without a valid second byte shows a replacement
      // character, and the byte after it is read on its own. Each pair
      // takes two columns and at most two bytes. The valid pair is the
      // usual case and goes on without waiting for the check: only an
      // invalid one takes the other branch.
      for (auto pairs = std::min<std::ptrdiff_t>((kColumns - column) / 2, (end - at) / 2);
           pairs > 0 && kByteClass[*at] == ByteClass::lead; --pairs) {
        const std::uint8_t trail = at[1];
        if (kTrailByte[trail]) [[likely]] {
          const Word bytes = at[0] | Word{trail} << 8;
          row[column] = left | bytes;
          row[column + 1] = right | bytes;
          at += 2;
        } else {
          if (kStopAtPercent && trail == '%') {
            lead_before_percent = true;
            break;
          }
          row[column] = left | at[0];
          row[column + 1] = right | at[0];
          at += 1;
        }
        column += 2;
      }
      if (lead_before_percent || at == end || column == kColumns || !single_byte(*at)) break;
    }
    mark_written(cursor_row_, column);
    if (column < kColumns && part_of(row[column]) == Cell::Part::right) row[column] = kBlank;
    changed();
    if (column == kColumns) {
      cursor_column_ = 0;
      line_feed();
    } else {
      cursor_column_ = column;
    }
    if (lead_before_percent || at == end || ends_run(*at)) return at;
    if (kByteClass[*at] == ByteClass::lead && end - at < 2) return at;
  }
}

const std::uint8_t* ScreenModel::escape_run(const std::uint8_t* at, const std::uint8_t* end) {
  const std::size_t left = static_cast<std::size_t>(end - at);
  if (left < 2) return at;
  if (at[1] == '*') {
    clear_screen();
    return at + 2;
  }
  if (at[1] != '[') return at;
  if (left >= kPollColor.size() && std::memcmp(at, kPollColor.data(), kPollColor.size()) == 0) {
    // However many polls in a row, the attribute ends up white on plain.
    const std::uint8_t* next = at + kPollColor.size();
    while (static_cast<std::size_t>(end - next) >= kPollColor.size() &&
           std::memcmp(next, kPollColor.data(), kPollColor.size()) == 0) {
      next += kPollColor.size();
    }
    set_attr(Attribute{});
    return next;
  }
  if (left >= 5 && at[2] == '>' && (at[4] == 'h' || at[4] == 'l') && (at[3] == '5' || at[3] == '1')) {
    run_csi(std::string_view(reinterpret_cast<const char*>(at + 2), 2), static_cast<char>(at[4]));
    return at + 5;
  }
  // The library's own sequences: at most two parameters of at most two
  // digits and the final byte of a cursor position, a colour or a clear.
  {
    const std::uint8_t* next = at + 2;
    int params[2] = {-1, -1};
    int count = 0;
    for (;;) {
      if (next < end && is_digit(*next)) {
        int value = *next++ - '0';
        if (next < end && is_digit(*next)) value = value * 10 + (*next++ - '0');
        params[count] = value;
      }
      ++count;
      if (count == 2 || next >= end || *next != ';') break;
      ++next;
    }
    if (next < end && (*next == 'H' || *next == 'm' || *next == 'J' || *next == 'f')) {
      run_numeric_csi(params, count, static_cast<char>(*next));
      return next + 1;
    }
  }
  // Decimal parameters and a final byte, all in this run; anything else
  // (private or intermediate bytes, a cut, an overlong body) is read a byte
  // at a time.
  const std::uint8_t* const body = at + 2;
  const std::uint8_t* const limit = body + std::min<std::size_t>(left - 2, kMaxSequence + 1);
  int params[kMaxParameters];
  int count = 0;
  int value = -1;
  const std::uint8_t* next = body;
  for (; next < limit; ++next) {
    const std::uint8_t b = *next;
    if (b >= '0' && b <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (b - '0'), 9999);
    } else if (b == ';') {
      if (count < kMaxParameters) params[count++] = value;
      value = -1;
    } else {
      break;
    }
  }
  if (next == limit || !is_csi_final(*next)) return at;
  if (count < kMaxParameters) params[count++] = value;
  run_numeric_csi(params, count, static_cast<char>(*next));
  return next + 1;
}

void ScreenModel::skip_to_clear(std::string_view bytes) {
  // Finish exactly whatever sequence or pair the last run left open; from
  // there on every ESC begins a sequence of its own.
  std::size_t start = 0;
  while (start < bytes.size() && pending_ != Pending::none) feed(static_cast<std::uint8_t>(bytes[start++]));
  const std::string_view rest = bytes.substr(start);
  if (rest.size() < 2) {
    parse(rest);
    return;
  }
  // Every BEL byte rings, whatever it interrupts.
  for (std::size_t k = rest.find('\a'); k != std::string_view::npos; k = rest.find('\a', k + 1)) ++bells_;
  // Visibility changes only through ESC [ > 5 and ESC [ > 1 with h or l.
  for (std::size_t k = rest.find('>'); k != std::string_view::npos; k = rest.find('>', k + 1)) {
    if (k < 2 || k + 2 >= rest.size() || static_cast<std::uint8_t>(rest[k - 2]) != ESC || rest[k - 1] != '[') continue;
    const char final_byte = rest[k + 2];
    if (final_byte != 'h' && final_byte != 'l') continue;
    const bool shown = final_byte == 'l';
    if (rest[k + 1] == '5') {
      cursor_visible_ = shown;
    } else if (rest[k + 1] == '1') {
      function_row_visible_ = shown;
    }
  }
  set_attr(attribute_after(rest, attr_));
  clear_cells(0, 0);
  cursor_column_ = 0;
  cursor_row_ = 0;
  changed();
}

void ScreenModel::line_feed() {
  if (cursor_row_ < last_row()) {
    move_cursor(cursor_column_, cursor_row_ + 1);
    return;
  }
  // Scroll the text rows up by one.
  const int last = last_row();
  std::copy(cells_.begin() + 1, cells_.begin() + last + 1, cells_.begin());
  cells_[static_cast<std::size_t>(last)].fill(kBlank);
  std::copy(written_.begin() + 1, written_.begin() + last + 1, written_.begin());
  written_[static_cast<std::size_t>(last)] = 0;
  changed();
}

void ScreenModel::set_function_row(bool shown) {
  if (shown != function_row_visible_) {
    // Whichever way the row changes hands, it starts out blank.
    cells_[kFunctionRow].fill(kBlank);
    written_[kFunctionRow] = 0;
    function_row_visible_ = shown;
  }
  if (cursor_row_ > last_row()) cursor_row_ = last_row();
  changed();
}

void ScreenModel::clear_cells(int column, int row) {
  // A double-width character cut in half by the clear loses its other half.
  // Only the columns that may hold more than blanks are cleared: past its
  // written columns a row is blank already (so the cell at `column` is no
  // half of a pair either).
  Row& first = cells_[static_cast<std::size_t>(row)];
  std::uint8_t& first_written = written_[static_cast<std::size_t>(row)];
  if (column < first_written) {
    if (column > 0 && part_of(first[column]) == Cell::Part::right) first[column - 1] = kBlank;
    blank_cells(first.data() + column, first_written - column);
    first_written = static_cast<std::uint8_t>(column);
  }
  for (int r = row + 1; r < kRows; ++r) {
    std::uint8_t& written = written_[static_cast<std::size_t>(r)];
    blank_cells(cells_[static_cast<std::size_t>(r)].data(), written);
    written = 0;
  }
  changed();
}

void ScreenModel::clear_screen() {
  clear_cells(0, 0);
  move_cursor(0, 0);
}

void ScreenModel::erase_at(int column, int row) {
  // Overwriting one half of a double-width character blanks the other half.
  const Cell::Part part = part_of(cells_[row][column]);
  if (part == Cell::Part::left && column + 1 < kColumns) cells_[row][column + 1] = kBlank;
  if (part == Cell::Part::right && column > 0) cells_[row][column - 1] = kBlank;
}

void ScreenModel::advance(int width) {
  changed();
  if (cursor_column_ + width < kColumns) {
    cursor_column_ += width;
    return;
  }
  cursor_column_ = 0;
  line_feed();
}

void ScreenModel::put_single(std::uint8_t byte) {
  erase_at(cursor_column_, cursor_row_);
  cells_[cursor_row_][cursor_column_] = attr_bits_ | part_bits(Cell::Part::single) | byte;
  mark_written(cursor_row_, cursor_column_ + 1);
  advance(1);
}

void ScreenModel::put_pair(std::uint8_t lead, std::uint8_t trail) {
  if (cursor_column_ == kColumns - 1) {
    cursor_column_ = 0;
    line_feed();
  }
  erase_at(cursor_column_, cursor_row_);
  erase_at(cursor_column_ + 1, cursor_row_);
  const Word bytes = lead | Word{trail} << 8;
  cells_[cursor_row_][cursor_column_] = attr_bits_ | part_bits(Cell::Part::left) | bytes;
  cells_[cursor_row_][cursor_column_ + 1] = attr_bits_ | part_bits(Cell::Part::right) | bytes;
  mark_written(cursor_row_, cursor_column_ + 2);
  advance(2);
}

void ScreenModel::feed(std::uint8_t byte) {
  switch (pending_) {
    case Pending::none: feed_plain(byte); return;
    case Pending::escape: feed_escape(byte); return;
    case Pending::csi: feed_csi(byte); return;
    case Pending::lead:
      pending_ = Pending::none;
      if (sjis::is_trail_byte(byte)) {
        put_pair(lead_, byte);
        return;
      }
      put_pair(lead_, 0);  // an invalid pair shows a replacement character
      feed_plain(byte);
      return;
  }
}

void ScreenModel::feed_plain(std::uint8_t byte) {
  if (byte == ESC) {
    pending_ = Pending::escape;
  } else if (sjis::is_lead_byte(byte)) {
    pending_ = Pending::lead;
    lead_ = byte;
  } else if (byte == '\r') {
    move_cursor(0, cursor_row_);
  } else if (byte == '\n') {
    line_feed();
  } else if (byte == 0x07) {
    ++bells_;
    changed();
  } else if (byte == 0x08) {
    if (cursor_column_ > 0) move_cursor(cursor_column_ - 1, cursor_row_);
  } else if (byte < 0x20 || byte == 0x7F) {
    // Other control characters show nothing.
  } else {
    put_single(byte);
  }
}

void ScreenModel::feed_escape(std::uint8_t byte) {
  pending_ = Pending::none;
  if (byte == '[') {
    pending_ = Pending::csi;
    sequence_size_ = 0;
    sequence_too_long_ = false;
  } else if (byte == '*') {
    clear_screen();
  } else if (byte < 0x20 || byte > 0x7E) {
    feed_plain(byte);  // no sequence: the ESC alone is dropped
  }
  // Any other two-byte sequence means nothing on this screen.
}

void ScreenModel::feed_csi(std::uint8_t byte) {
  if (is_csi_final(byte)) {
    pending_ = Pending::none;
    if (!sequence_too_long_) run_csi(std::string_view(sequence_.data(), sequence_size_), static_cast<char>(byte));
  } else if (is_csi_parameter(byte) || is_csi_intermediate(byte)) {
    // A sequence too long for this console is read to its end and dropped.
    if (sequence_size_ < kMaxSequence) {
      sequence_[sequence_size_++] = static_cast<char>(byte);
    } else {
      sequence_too_long_ = true;
    }
  } else {
    // Cut off: drop the sequence and take the byte as it is.
    pending_ = Pending::none;
    feed_plain(byte);
  }
}

void ScreenModel::run_csi(std::string_view body, char final_byte) {
  if (!body.empty() && body[0] == '>') {
    if (final_byte != 'h' && final_byte != 'l') return;
    const bool shown = (final_byte == 'l');  // "h" hides, "l" shows
    if (body == ">5") {
      if (cursor_visible_ != shown) changed();
      cursor_visible_ = shown;
    } else if (body == ">1") {
      set_function_row(shown);
    }
    return;
  }
  int params[kMaxParameters];
  int count = 0;
  if (!read_parameters(body, params, count)) return;  // private or intermediate bytes
  run_numeric_csi(params, count, final_byte);
}

void ScreenModel::run_numeric_csi(const int* params, int count, char final_byte) {
  switch (final_byte) {
    case 'H':
    case 'f': {
      const int row = params[0] < 1 ? 1 : params[0];
      const int column = (count < 2 || params[1] < 1) ? 1 : params[1];
      move_cursor(std::min(column - 1, kColumns - 1), std::min(row - 1, last_row()));
      break;
    }
    case 'J':
      if (params[0] <= 0) clear_cells(cursor_column_, cursor_row_);
      if (params[0] == 2) clear_screen();
      break;
    case 'm':
      for (int i = 0; i < count; ++i) apply_sgr(params[i] < 0 ? 0 : params[i]);
      break;
    default: break;
  }
}

void ScreenModel::apply_sgr(int p) {
  if (p == 0) {
    attr_ = Attribute{};
  } else if (p == 5) {
    attr_.mode = Mode::blink;
  } else if (p == 7) {
    attr_.mode = Mode::reverse;
  } else if (p >= 30 && p <= 37) {
    attr_.color = kColorOfDigit[p - 30];
  } else if (p >= 40 && p <= 47) {
    // This console has no background colours: 40..47 are reverse video.
    attr_.color = kColorOfDigit[p - 40];
    attr_.mode = Mode::reverse;
  }
  set_attr(attr_);
}

}  // namespace zorka::machine
