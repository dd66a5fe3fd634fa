#include "app/files/shown_text.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

namespace zorka::app {
namespace {

// Length of a valid UTF-8 sequence for a printable character at `i`, or 0.
std::size_t printable_utf8(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b = byte(i);
  if (b >= 0x20 && b < 0x7F) return 1;
  std::size_t length = 0;
  std::uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    cp = b & 0x1FU;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    cp = b & 0x0FU;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    cp = b & 0x07U;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0U) != 0x80U) return 0;
    cp = (cp << 6U) | (byte(i + k) & 0x3FU);
  }
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return 0;  // surrogates, C1 controls
  return length;
}

std::string escaped(std::uint8_t byte) {
  switch (byte) {
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case 0x1B: return "\\e";
    default: break;
  }
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "\\x%02x", static_cast<unsigned>(byte));
  return text.data();
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = printable_utf8(text, i);
    const std::string piece =
        length > 0 ? std::string(text.substr(i, length)) : escaped(static_cast<std::uint8_t>(text[i]));
    if (out.size() + piece.size() > kShownArgumentBytes) return out + "...";
    out += piece;
    i += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace zorka::app
