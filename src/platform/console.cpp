// Console output: cursor, colours, cursor and function-row visibility, the
// bell, the two clears and formatted text, written as escape sequences to
// the console stream. Every operation formats its bytes in a buffer of its
// own on the stack and hands them to the machine as one run; nothing is
// allocated.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/library.hpp"

namespace zorka::platform {
namespace {
constexpr char ESC = '\x1b';
// Console colour digit of each colour number (bit order blue, red, green).
constexpr std::string_view kColorDigits = "04152637";
// Widths past this are no field of the game's; it keeps the padding finite.
constexpr int kMaxWidth = 255;

// One operation's bytes on their way to the machine. A text longer than the
// buffer goes as several runs, in order.
class RunWriter {
 public:
  explicit RunWriter(machine::Machine& machine) : machine_(machine) {}
  RunWriter(const RunWriter&) = delete;
  RunWriter& operator=(const RunWriter&) = delete;
  ~RunWriter() = default;

  void raw(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data at all, which memcpy must not get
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
  void repeat(char byte, int count) {
    for (; count > 0; --count) character(byte);
  }
  void character(char byte) {
    if (byte == '\n') {
      raw("\r\n");
      return;
    }
    if (size_ == buffer_.size()) finish();
    buffer_[size_++] = byte;
  }
  // Text as standard output in text mode writes it: LF becomes CR LF.
  void text(std::string_view bytes) {
    for (;;) {
      const std::size_t newline = bytes.find('\n');
      if (newline == std::string_view::npos) break;
      raw(bytes.substr(0, newline));
      raw("\r\n");
      bytes.remove_prefix(newline + 1);
    }
    raw(bytes);
  }
  // A decimal number right-aligned in `width` columns.
  void number(int value, int width) {
    std::array<char, 12> digits{};
    std::size_t at = digits.size();
    auto magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      digits[--at] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--at] = '-';
    repeat(' ', width - static_cast<int>(digits.size() - at));
    raw(std::string_view(digits.data() + at, digits.size() - at));
  }
  void finish() {
    if (size_ > 0) machine_.output(std::string_view(buffer_.data(), size_));
    size_ = 0;
  }

 private:
  machine::Machine& machine_;
  std::array<char, 256> buffer_;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled before it is read
  std::size_t size_ = 0;
};
}  // namespace

std::int16_t Library::locate(std::int16_t column, std::int16_t row) {
  if (column < 0 || column > 79 || row < 0 || row > 24) return -1;
  // ESC [ row ; column H, both counted from 1, at most two digits each.
  std::array<char, 8> seq = {ESC, '['};
  std::size_t size = 2;
  const auto put = [&](int value) {
    if (value >= 10) seq[size++] = static_cast<char>('0' + value / 10);
    seq[size++] = static_cast<char>('0' + value % 10);
  };
  put(row + 1);
  seq[size++] = ';';
  put(column + 1);
  seq[size++] = 'H';
  machine_.output(std::string_view(seq.data(), size));
  return 1;
}

std::int16_t Library::set_color(std::int16_t mode, std::int16_t color) {
  if (mode < 0 || mode > 2 || color < 0 || color > 7) return -1;
  const char digit = kColorDigits[static_cast<std::size_t>(color)];
  std::array<char, 10> seq = {ESC, '[', 'm', ESC, '['};
  std::size_t size = 5;
  if (mode == MODE_PLAIN) {
    seq[size++] = '3';
  } else if (mode == MODE_REVERSE) {
    seq[size++] = '4';
  } else {
    seq[size++] = '5';
    seq[size++] = ';';
    seq[size++] = '3';
  }
  seq[size++] = digit;
  seq[size++] = 'm';
  machine_.output(std::string_view(seq.data(), size));
  return 1;
}

std::int16_t Library::show_cursor(std::int16_t flag) {
  if (flag < 0 || flag > 1) return -1;
  const std::array<char, 5> seq = {ESC, '[', '>', '5', static_cast<char>('h' + 4 * flag)};
  machine_.output(std::string_view(seq.data(), seq.size()));
  return 1;
}

std::int16_t Library::show_function_row(std::int16_t flag) {
  if (flag < 0 || flag > 1) return -1;
  const std::array<char, 5> seq = {ESC, '[', '>', '1', static_cast<char>('h' + 4 * flag)};
  machine_.output(std::string_view(seq.data(), seq.size()));
  return 1;
}

std::int16_t Library::buzzer(std::int16_t mode) {
  if (mode < 0 || mode > 2) return -1;
  if (mode == 1) {
    machine_.output("\a");
  } else {
    machine_.buzzer.sounding = (mode == 2);
  }
  return 1;
}

void Library::clear_screen() { machine_.output("\x1b*"); }

void Library::clear_to_end() { machine_.output("\x1b[0J"); }

void Library::write_text(std::string_view bytes) {
  RunWriter out(machine_);
  out.text(bytes);
  out.finish();
}

void Library::put_line(std::string_view text) {
  RunWriter out(machine_);
  out.text(text);
  out.raw("\r\n");
  out.finish();
}

void Library::print_list(std::string_view format, const PrintArg* args, std::size_t count) {
  RunWriter out(machine_);
  std::size_t next = 0;
  while (!format.empty()) {
    const std::size_t percent = format.find('%');
    out.text(format.substr(0, percent));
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
        out.repeat(' ', width - static_cast<int>(text.size()));
        out.text(text);
      }
    } else {
      out.text(format.substr(0, j + 1));  // not a conversion: written as it stands
    }
    format.remove_prefix(j + 1);
  }
  out.finish();
}

}  // namespace zorka::platform
