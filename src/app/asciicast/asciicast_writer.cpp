// The asciicast v2 format: the header line and one JSON event line per output.
#include "app/asciicast/asciicast_writer.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

#include "machine/text_screen.hpp"
#include "text/utf8.hpp"

namespace zorka::app {
namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) { return utf8::decode_at(s, i).length; }

}  // namespace

// Builds a quoted JSON literal that is valid whatever bytes come in. Each branch must advance `i`
// by at least one, or the loop would not end.
std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size();) {
    // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative and pass
    // the `< 0x20` test below.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
      out += escape.data();
      ++i;
    } else if (const std::size_t length = utf8_length(utf8, i); length > 0) {
      out.append(utf8.substr(i, length));
      i += length;
    } else {
      // Skips just one byte, so a valid sequence starting right after a bad byte is still kept.
      out += "\xef\xbf\xbd";  // U+FFFD
      ++i;
    }
  }
  return out + "\"";
}

std::string asciicast_header(std::string_view title) {
  return "{\"version\": 2, \"width\": " + std::to_string(machine::kColumns) +
         ", \"height\": " + std::to_string(machine::kRows) + ", \"title\": " + json_string(title) +
         ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
}

std::string asciicast_event(double seconds, std::string_view data) {
  std::array<char, 32> time{};
  std::snprintf(time.data(), time.size(), "%.6f", seconds < 0 ? 0.0 : seconds);
  return std::string("[") + time.data() + ", \"o\", " + json_string(data) + "]\n";
}

}  // namespace zorka::app
