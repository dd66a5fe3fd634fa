/*
 * Looks up glyph bitmaps by character code and unpacks them from 64-bit words into one 16-bit
 * value per row; a code with no glyph gives nullopt.
 */
#include "frontend/shared/font.hpp"

#include <algorithm>
#include <iterator>

namespace zorka::shared {
namespace {

struct HalfWidthGlyph {
  std::uint8_t code;
  std::uint64_t words[2];
};
struct FullWidthGlyph {
  std::uint16_t code;
  std::uint64_t words[4];
};

#include "frontend/shared/font_16dot.inc"

// A binary search, so each table must be sorted by ascending `code`; in an unsorted one, glyphs
// that are present could be missed.
template <typename Glyph, typename Code>
const Glyph* find(const Glyph* first, const Glyph* last, Code code) {
  const Glyph* it = std::lower_bound(first, last, code, [](const Glyph& g, Code c) { return g.code < c; });
  return (it != last && it->code == code) ? it : nullptr;
}

}  // namespace

std::optional<GlyphRows> half_width_glyph(std::uint8_t code) {
  const HalfWidthGlyph* glyph = find(std::begin(kHalfWidthGlyphs), std::end(kHalfWidthGlyphs), code);
  if (glyph == nullptr) return std::nullopt;
  GlyphRows rows{};
  for (int r = 0; r < kGlyphHeight; ++r) {
    const std::uint64_t word = glyph->words[r / 8];
    // Eight rows a word, the first in the top byte: row 10 is words[1] shifted right by 40, then
    // moved to the row's upper byte.
    rows[r] = static_cast<std::uint16_t>(((word >> (8 * (7 - r % 8))) & 0xFF) << 8);
  }
  return rows;
}

std::optional<GlyphRows> full_width_glyph(std::uint16_t sjis) {
  const FullWidthGlyph* glyph = find(std::begin(kFullWidthGlyphs), std::end(kFullWidthGlyphs), sjis);
  if (glyph == nullptr) return std::nullopt;
  GlyphRows rows{};
  for (int r = 0; r < kGlyphHeight; ++r) {
    const std::uint64_t word = glyph->words[r / 4];
    // Four rows a word, the first on top: row 5 is words[1] shifted right by 32.
    rows[r] = static_cast<std::uint16_t>((word >> (16 * (3 - r % 4))) & 0xFFFF);
  }
  return rows;
}

}  // namespace zorka::shared
