// Console output: cursor, colours, cursor and function-row visibility, the
// bell, the two clears and formatted text, written as escape sequences to
// the console stream.
#include <array>
#include <string>

#include "platform/library.hpp"

namespace zorka::platform {
namespace {
constexpr char ESC = '\x1b';
// Console colour digit of each colour number (bit order blue, red, green).
constexpr std::string_view kColorDigits = "04152637";

void append_number(std::string& out, int value, int width) {
  const std::string digits = std::to_string(value);
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad) out.push_back(' ');
  out += digits;
}
}  // namespace

std::int16_t Library::locate(std::int16_t column, std::int16_t row) {
  if (column < 0 || column > 79 || row < 0 || row > 24) return -1;
  std::string seq(1, ESC);
  seq += '[' + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  machine_.output(seq);
  return 1;
}

std::int16_t Library::set_color(std::int16_t mode, std::int16_t color) {
  if (mode < 0 || mode > 2 || color < 0 || color > 7) return -1;
  const char digit = kColorDigits[static_cast<std::size_t>(color)];
  std::string seq = {ESC, '[', 'm', ESC, '['};
  if (mode == MODE_PLAIN) {
    seq += {'3', digit};
  } else if (mode == MODE_REVERSE) {
    seq += {'4', digit};
  } else {
    seq += {'5', ';', '3', digit};
  }
  seq += 'm';
  machine_.output(seq);
  return 1;
}

std::int16_t Library::show_cursor(std::int16_t flag) {
  if (flag < 0 || flag > 1) return -1;
  const std::string seq = {ESC, '[', '>', '5', static_cast<char>('h' + 4 * flag)};
  machine_.output(seq);
  return 1;
}

std::int16_t Library::show_function_row(std::int16_t flag) {
  if (flag < 0 || flag > 1) return -1;
  const std::string seq = {ESC, '[', '>', '1', static_cast<char>('h' + 4 * flag)};
  machine_.output(seq);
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
  std::string out;
  out.reserve(bytes.size() + 8);
  for (const char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  machine_.output(out);
}

void Library::put_line(std::string_view text) {
  write_text(text);
  write_text("\n");
}

void Library::print_list(std::string_view format, const PrintArg* args, std::size_t count) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    std::size_t j = i + 1;
    int width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') width = width * 10 + (format[j++] - '0');
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    const char conversion = format[j];
    if (conversion == '%') {
      out.push_back('%');
    } else if ((conversion == 'd' || conversion == 's' || conversion == 'c') && next < count) {
      const PrintArg& arg = args[next++];
      if (conversion == 'd') {
        append_number(out, arg.is_text() ? 0 : arg.number(), width);
      } else if (conversion == 'c') {
        out.push_back(static_cast<char>(arg.number() & 0xFF));
      } else {
        std::string_view text = arg.text();
        text = text.substr(0, text.find('\0'));
        for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) out.push_back(' ');
        out.append(text);
      }
    } else {
      out.append(format.substr(i, j - i + 1));
    }
    i = j;
  }
  write_text(out);
}

}  // namespace zorka::platform
