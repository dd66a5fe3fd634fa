#include "app/asciicast/asciicast_writer.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

#include "machine/text_screen.hpp"

namespace zorka::app {
namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b = byte(i);
  std::size_t length = 0;
  std::uint32_t cp = 0;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // No overlong forms, no surrogates, nothing beyond U+10FFFF.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return length;
}

}  // namespace

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size();) {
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
