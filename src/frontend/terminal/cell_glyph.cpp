#include "frontend/terminal/cell_glyph.hpp"

#include <cwchar>

namespace zorka::terminal {
namespace {
constexpr wchar_t kWideQuestion = 0xFF1F;  // ？
constexpr wchar_t kReplacement = 0xFFFD;

int width_of(wchar_t ch) { return ::wcwidth(ch); }
}  // namespace

std::optional<Glyph> glyph_for(const machine::Cell& cell) {
  using Part = machine::Cell::Part;
  if (cell.part == Part::right) return std::nullopt;
  const auto ch = static_cast<wchar_t>(cell.code_point());
  if (cell.part == Part::single) {
    if (ch < 0x20 || ch == 0x7F) return Glyph{L' ', false};
    if (width_of(ch) == 1) return Glyph{ch, false};
    return Glyph{width_of(kReplacement) == 1 ? kReplacement : L'?', false};
  }
  const int width = width_of(ch);
  if (width == 2) return Glyph{ch, false};
  if (width == 1) return Glyph{ch, true};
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
