/*
 * Builds the shown text piece by piece, each piece being one printable character copied whole or
 * one byte escaped.
 */
#include "app/files/shown_text.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

#include "text/utf8.hpp"

namespace zorka::app {
namespace {

// Length of a valid UTF-8 sequence for a printable character at `i`, or 0.
std::size_t printable_utf8(std::string_view s, std::size_t i) {
  const utf8::Decoded c = utf8::decode_at(s, i);
  if (c.length == 1) return c.code_point >= 0x20 && c.code_point < 0x7F ? 1 : 0;
  return c.code_point >= 0xA0 ? c.length : 0;  // not the C1 controls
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
    // Tested before adding, so no character or escape is split. With 159 bytes held, a 3-byte
    // character would make 162, over 160, so the 159 are returned with "..." after them.
    if (out.size() + piece.size() > kShownArgumentBytes) return out + "...";
    out += piece;
    // A rejected sequence advances one byte only, so decoding resumes at the very next byte.
    i += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace zorka::app
