// Takes ncurses' output for a frame and sends each colour change only once,
// at the moment it matters: select-graphic-rendition sequences (ESC [ ... m)
// are held back until text or an erase follows, and then the terminal gets
// the shortest change from the rendition it has to the one wanted, in one
// sequence. ncurses switches colours back and forth (a reset, then the
// colours again) at every pair change and the end of every refresh; what
// reaches the terminal is the same rendition for every cell.
//
// Cursor moves, mode switches and character-set selections do not depend on
// the rendition and pass through without it; anything not understood sends
// what is held and passes through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace zorka::terminal {

class SgrSqueeze {
 public:
  // The squeezed form of `bytes`, the next piece of the stream. With
  // `settle_at_end` the rendition wanted at its end is sent too, as before
  // the terminal is handed back.
  std::string feed(std::string_view bytes, bool settle_at_end = false);

  // The terminal's rendition is no longer known (another program or a
  // reset wrote to it): the next change starts from a reset.
  void forget() { known_ = false; }

 private:
  struct Rendition {
    unsigned attrs = 0;  // bit n: SGR n is on (1..9)
    std::string fg;      // the parameters that set it; empty: the default
    std::string bg;
    friend bool operator==(const Rendition&, const Rendition&) = default;
  };
  // Applies one SGR parameter list; false when it holds one not understood.
  static bool apply(Rendition& r, std::string_view params);
  void settle(std::string& out);  // brings the terminal to the wanted rendition

  Rendition shown_;   // what the terminal has
  Rendition wanted_;  // what the stream asks for
  bool known_ = false;
  bool opaque_ = false;  // a rendition not understood is in force
  std::string partial_;  // an escape sequence cut off at the end of a piece
};

}  // namespace zorka::terminal
