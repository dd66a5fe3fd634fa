// What a terminal cell shows for a cell of the text screen.
//
// A double-byte character covers two cells of the text screen, and must
// cover exactly two terminal columns too, or the rest of its row would
// drift. Terminals draw some of them (×, …, ─ and others of "ambiguous"
// width) one column wide; those are drawn narrow with a blank after them,
// or as their full-width form where Unicode has one (− becomes －).
// Widths come from wcwidth in the current (UTF-8) locale, which is what the
// terminal library goes by. A terminal set to draw ambiguous-width
// characters wide (it said so at start-up) draws them in both columns
// itself; the terminal library, which counts one, must not place them.
#pragma once

#include <optional>

#include "machine/text_screen.hpp"

namespace zorka::terminal {

struct Glyph {
  wchar_t ch = L' ';
  bool pad = false;  // a blank follows in the next column
  // The terminal draws this one two columns wide where wcwidth counts one.
  bool drawn_wide = false;
};

// The glyph drawn at a cell; nothing for the right half of a double-byte
// character, which its left half covers. `ambiguous_wide`: the terminal
// draws ambiguous-width characters two columns wide.
std::optional<Glyph> glyph_for(const machine::Cell& cell, bool ambiguous_wide = false);

// True when the cell shows anything on the black screen: a visible
// character or a reversed (filled) cell, in a colour other than black.
bool shows_something(const machine::Cell& cell);

}  // namespace zorka::terminal
