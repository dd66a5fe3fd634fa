// Shift-JIS, the character set of the text screen.
//
// The game's texts are written in UTF-8 in the source and turned into
// Shift-JIS bytes at compile time with the _sj literal, so the console
// stream carries exactly the bytes the original console received.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorka::sjis {

struct SjisPair {
  std::uint32_t from;
  std::uint32_t to;
};

// True for the first byte of a double-byte character.
constexpr bool is_lead_byte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// True for a byte that may follow a lead byte.
constexpr bool is_trail_byte(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Unicode code point of a double-byte character, or 0 when the pair has none.
std::uint32_t decode_pair(std::uint8_t lead, std::uint8_t trail);

// Unicode code point of a single byte: ASCII, or half-width katakana; 0 for
// bytes that are no character on their own.
constexpr std::uint32_t decode_single(std::uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
  return 0;
}

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, std::uint32_t code_point);

// Converts Shift-JIS bytes to UTF-8; bytes that are no character become U+FFFD.
std::string to_utf8(std::string_view sjis_bytes);

namespace detail {
#include "sjis_encode.inc"

// Shift-JIS code of a code point: one byte below 100h, two bytes above; 0 if none.
constexpr std::uint32_t encode_code_point(std::uint32_t cp) {
  if (cp < 0x80) return cp;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return 0xA1 + (cp - 0xFF61);
  if (cp == 0xA5) return 0x5C;
  if (cp == 0x203E) return 0x7E;
  std::size_t lo = 0;
  std::size_t hi = std::size(kSjisEncode);
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (kSjisEncode[mid].from < cp) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < std::size(kSjisEncode) && kSjisEncode[lo].from == cp) return kSjisEncode[lo].to;
  return 0;
}

template <std::size_t N>
struct Utf8Literal {
  std::array<char, N> text{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// The encoded bytes of one literal, NUL-terminated, in static storage.
template <std::size_t N>
struct Encoded {
  std::array<char, N> bytes{};
  std::size_t size = 0;
};

void unmappable_character_in_text_literal();  // never defined: a compile-time error

template <Utf8Literal S>
constexpr auto encode_literal() {
  constexpr std::size_t n = sizeof(S.text);
  Encoded<n> out;
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(S.text[k]); };
  while (i + 1 < n) {
    std::uint32_t cp = byte(i);
    std::size_t len = 1;
    if (cp >= 0xF0) {
      cp &= 0x07;
      len = 4;
    } else if (cp >= 0xE0) {
      cp &= 0x0F;
      len = 3;
    } else if (cp >= 0xC0) {
      cp &= 0x1F;
      len = 2;
    }
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += len;
    const std::uint32_t code = encode_code_point(cp);
    if (code == 0 && cp != 0) unmappable_character_in_text_literal();
    if (code > 0xFF) out.bytes[out.size++] = static_cast<char>(code >> 8);
    out.bytes[out.size++] = static_cast<char>(code & 0xFF);
  }
  out.bytes[out.size] = '\0';
  return out;
}

template <Utf8Literal S>
inline constexpr auto kEncoded = encode_literal<S>();
}  // namespace detail

}  // namespace zorka::sjis

namespace zorka {
// "テキスト"_sj: the Shift-JIS bytes of a UTF-8 literal, as a view of static,
// NUL-terminated storage.
template <sjis::detail::Utf8Literal S>
constexpr std::string_view operator""_sj() {
  return {sjis::detail::kEncoded<S>.bytes.data(), sjis::detail::kEncoded<S>.size};
}
}  // namespace zorka
