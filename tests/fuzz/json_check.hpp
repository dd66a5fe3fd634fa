// A strict check of JSON string literals (quotes included): no raw control
// characters, only valid escapes, surrogates only in pairs, and valid UTF-8
// (no overlong forms, no surrogates, nothing beyond U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorka::checks {

// Reads the JSON string literal at `at`; returns the position after it, or
// npos when it is not a valid one.
inline std::size_t json_string_end(std::string_view s, std::size_t at) {
  constexpr std::size_t bad = std::string_view::npos;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const auto hex4 = [&](std::size_t k, std::uint32_t& value) {
    if (k + 4 > s.size()) return false;
    value = 0;
    for (std::size_t i = k; i < k + 4; ++i) {
      const char c = s[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  };
  if (at >= s.size() || s[at] != '"') return bad;
  std::size_t i = at + 1;
  while (i < s.size()) {
    const std::uint8_t b = byte(i);
    if (b == '"') return i + 1;
    if (b < 0x20) return bad;
    if (b == '\\') {
      if (i + 1 >= s.size()) return bad;
      const char e = s[i + 1];
      if (e == 'u') {
        std::uint32_t unit = 0;
        if (!hex4(i + 2, unit)) return bad;
        i += 6;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return bad;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          std::uint32_t low = 0;
          if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u' || !hex4(i + 2, low)) return bad;
          if (low < 0xDC00 || low > 0xDFFF) return bad;
          i += 6;
        }
        continue;
      }
      if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return bad;
      i += 2;
      continue;
    }
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t cp = 0;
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
      return bad;
    }
    if (i + length > s.size()) return bad;
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return bad;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return bad;
    if (cp >= 0xD800 && cp <= 0xDFFF) return bad;
    i += length;
  }
  return bad;
}

}  // namespace zorka::checks
