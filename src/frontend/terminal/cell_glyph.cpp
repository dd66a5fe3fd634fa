#include "frontend/terminal/cell_glyph.hpp"

#include <cwchar>

namespace zorka::terminal {
namespace {
constexpr wchar_t kWideQuestion = 0xFF1F;  // ？
constexpr wchar_t kReplacement = 0xFFFD;

int width_of(wchar_t ch) { return ::wcwidth(ch); }

// Characters that most terminals draw narrow but that have a full-width
// form of the same look, which keeps them solid across both columns.
wchar_t full_width_form(wchar_t ch) {
  switch (ch) {
    case 0x2212: return 0xFF0D;  // − minus
    case 0x00A2: return 0xFFE0;  // ¢
    case 0x00A3: return 0xFFE1;  // £
    case 0x00AC: return 0xFFE2;  // ¬
    default: return ch;
  }
}
}  // namespace

std::optional<Glyph> glyph_for(const machine::Cell& cell, bool ambiguous_wide) {
  using Part = machine::Cell::Part;
  if (cell.part == Part::right) return std::nullopt;
  auto ch = static_cast<wchar_t>(cell.code_point());
  if (cell.part == Part::single) {
    if (ch < 0x20 || ch == 0x7F) return Glyph{L' ', false};
    if (width_of(ch) == 1) return Glyph{ch, false};
    return Glyph{width_of(kReplacement) == 1 ? kReplacement : L'?', false};
  }
  if (width_of(ch) != 2 && width_of(full_width_form(ch)) == 2) ch = full_width_form(ch);
  const int width = width_of(ch);
  if (width == 2) return Glyph{ch, false};
  if (width == 1) return ambiguous_wide ? Glyph{ch, false, true} : Glyph{ch, true};
  // No glyph the terminal can show (or an invalid pair): a question mark.
  if (width_of(kWideQuestion) == 2) return Glyph{kWideQuestion, false};
  return Glyph{L'?', true};
}

bool shows_something(const machine::Cell& cell) {
  if (cell.attr.color == 0) return false;  // black on the black screen
  if (cell.attr.mode == machine::Mode::reverse) return true;
  const std::uint32_t cp = cell.code_point();
  return cp > 0x20 && cp != 0x7F && cp != 0x3000;  // not a blank (nor a full-width space)
}

}  // namespace zorka::terminal
