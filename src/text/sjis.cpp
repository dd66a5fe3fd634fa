/*
 * Turns Shift-JIS bytes into UTF-8 at run time. to_utf8 walks the input, joins a lead byte with a
 * valid trail byte and looks the pair up through decode_pair, or decodes the byte alone, then
 * hands the code point to append_utf8. A code point of 0 means "no character" on the way, except
 * for a real NUL byte.
 */
#include "text/sjis.hpp"

#include <algorithm>
#include <iterator>

namespace zorka::sjis {
namespace {
#include "sjis_decode.inc"
}  // namespace

std::uint32_t decode_pair(std::uint8_t lead, std::uint8_t trail) {
  const std::uint32_t code = (static_cast<std::uint32_t>(lead) << 8) | trail;
  const auto* end = std::end(kSjisDecode);
  // The binary search needs kSjisDecode sorted by `from` in ascending order.
  const auto* it = std::lower_bound(std::begin(kSjisDecode), end, code,
                                    [](const SjisPair& p, std::uint32_t c) { return p.from < c; });
  return (it != end && it->from == code) ? it->to : 0;
}

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+3042 becomes E3 81 82.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    std::uint32_t cp = 0;
    // A lead byte without a valid trail is consumed alone, so the byte after it is still decoded.
    if (is_lead_byte(b) && i + 1 < bytes.size() && is_trail_byte(static_cast<std::uint8_t>(bytes[i + 1]))) {
      cp = decode_pair(b, static_cast<std::uint8_t>(bytes[i + 1]));
      ++i;
    } else {
      cp = decode_single(b);
      if (cp == 0 && b != 0) cp = 0xFFFD;
    }
    append_utf8(out, cp == 0 && b != 0 ? 0xFFFD : cp);
  }
  return out;
}

}  // namespace zorka::sjis
