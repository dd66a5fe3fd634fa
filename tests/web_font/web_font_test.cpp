// The browser build's font is a subset of the 16-dot font: every character
// that the game's texts and tables can print must have its glyph there.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.hpp"
#include "core/texts.hpp"
#include "frontend/shared/font.hpp"
#include "text/sjis.hpp"

namespace zorka {
namespace {

// The double-byte codes of a Shift-JIS text.
std::vector<std::uint16_t> full_width_codes(std::string_view text) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (!sjis::is_lead_byte(lead) || i + 1 >= text.size()) continue;
    codes.push_back(static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(text[i + 1])));
    ++i;
  }
  return codes;
}

std::vector<std::string_view> every_text() {
  std::vector<std::string_view> texts;
  for (const TextSet* set : {&japanese_texts, &english_texts}) {
    for (std::size_t i = 0; i < kTextCount; ++i) texts.push_back((*set)[static_cast<TextId>(i)]);
  }
  for (const MonsterRow& monster : monster_table) texts.push_back(monster.name);
  return texts;
}

TEST(WebFont, EveryCharacterOfEveryTextHasItsGlyph) {
  std::set<std::uint16_t> used;
  for (std::string_view text : every_text()) {
    for (std::uint16_t code : full_width_codes(text)) {
      used.insert(code);
      EXPECT_TRUE(shared::full_width_glyph(code).has_value())
          << "no glyph for " << std::hex << code << " in \"" << sjis::to_utf8(text) << "\"";
    }
  }
  // The Japanese texts alone use some hundreds of characters.
  EXPECT_GT(used.size(), 200U);
}

TEST(WebFont, KeepsOnlyWhatTheGameCanPrintAndEveryHalfWidthGlyph) {
  // Common characters the game never prints are left out (the page shows
  // the replacement glyph for them).
  for (const std::uint16_t unused : {0x889F /* 亜 */, 0xEAA4 /* 熙 */, 0x8470 /* а */}) {
    EXPECT_FALSE(shared::full_width_glyph(unused).has_value()) << std::hex << unused;
  }
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_TRUE(shared::half_width_glyph(static_cast<std::uint8_t>(code)).has_value()) << code;
  }
  for (int code = 0xA1; code <= 0xDF; ++code) {
    EXPECT_TRUE(shared::half_width_glyph(static_cast<std::uint8_t>(code)).has_value()) << code;
  }
}

}  // namespace
}  // namespace zorka
