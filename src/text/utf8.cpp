/*
 * Decodes one UTF-8 character and checks it in stages: the lead byte sets the length, then come
 * the bounds, the continuation bytes and the value. A failure at any stage returns length 0.
 */
#include "text/utf8.hpp"

namespace zorka::utf8 {

Decoded decode_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  std::uint32_t cp = 0;
  // C0 and C1 could only begin overlong forms, so they are refused here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07U;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0U) != 0x80U) return {};
    cp = (cp << 6U) | (byte(at + k) & 0x3FU);
  }
  // E0 80 80 passes the byte checks but gives 0, below 0x800.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return {};
  if (cp >= 0xD800 && cp <= 0xDFFF) return {};
  return {length, cp};
}

}  // namespace zorka::utf8
