// Adds up the bytes a terminal would need for a sequence of game screens, without sending any of
// them. The constructor copies the terminal's capability strings; cells_of() turns a game screen
// into terminal cells, and paint() compares these with shown_, pricing moves and colours through
// move_cost() and colour_cost(). Each call leaves the modelled screen, pen and cursor as the next
// one will find them, so screens must be given in display order. start() and repaint() first reset
// that model with wipe().
#define NCURSES_WIDECHAR 1  // NOLINT(bugprone-reserved-identifier)
#include "terminal_limit.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "frontend/terminal/cell_glyph.hpp"
#include "frontend/terminal/view_layout.hpp"
#include "text/sjis.hpp"
// Last: term.h defines capability names such as `lines` as macros.
#include <curses.h>
#include <term.h>
#undef cursor_visible

namespace zorka::bench {
namespace {
// Stands for a missing capability: large enough to lose every std::min against a real sequence,
// and, where long has 64 bits, small enough to be added up or multiplied by four without overflow.
constexpr long kNever = std::numeric_limits<int>::max();

std::string cap(const char* name) {
  char* value = ::tigetstr(const_cast<char*>(name));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  // tigetstr() answers null for an absent capability and -1 for a name that is not a string
  // capability; both become the empty string, which length() and filled() price as kNever.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return value;
}

long length(const std::string& s) { return s.empty() ? kNever : static_cast<long>(s.size()); }

// The length of a capability with its parameters filled in (kNever when the
// terminal lacks it).
long filled(const std::string& s, int a, int b = 0) {
  if (s.empty()) return kNever;
  const char* out = ::tiparm(s.c_str(), a, b);
  return out == nullptr ? kNever : static_cast<long>(std::string(out).size());
}

// The terminal colours of the game's colour numbers (bit 0 blue, bit 1 red,
// bit 2 green), as the frontend picks them.
constexpr int kTerminalColour[8] = {0, 4, 1, 5, 2, 6, 3, 7};
}  // namespace

bool TermCell::looks_like(const TermCell& other) const {
  if (text != other.text) return false;
  if (bg != other.bg) return false;
  if (blank()) return true;  // a blank shows only its background
  return fg == other.fg && blink == other.blink;
}

TerminalLimit::TerminalLimit(const std::string& term, int height, int width)
    : lines_(height), columns_(width), shown_(static_cast<std::size_t>(height * width)) {
  int error = 0;
  // With a non-null error pointer setupterm() returns on failure; with a null one it would print a
  // message and end the process.
  if (::setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) throw std::runtime_error("unknown terminal " + term);
  bce_ = ::tigetflag(const_cast<char*>("bce")) > 0;         // NOLINT(cppcoreguidelines-pro-type-const-cast)
  bright_ = ::tigetnum(const_cast<char*>("colors")) >= 16;  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  smcup_ = cap("smcup");
  clear_ = cap("clear");
  civis_ = cap("civis");
  cnorm_ = cap("cnorm");
  cup_ = cap("cup");
  hpa_ = cap("hpa");
  vpa_ = cap("vpa");
  cuf_ = cap("cuf");
  cub_ = cap("cub");
  cub1_ = cap("cub1");
  cr_ = cap("cr");
  sgr0_ = cap("sgr0");
  blink_ = cap("blink");
  const std::string setaf = cap("setaf");
  const std::string setab = cap("setab");
  for (int c = 0; c < 16; ++c) {
    setaf_.emplace_back(::tiparm(setaf.c_str(), c));
    setab_.emplace_back(::tiparm(setab.c_str(), c));
  }
  ::del_curterm(cur_term);
}

std::vector<TermCell> TerminalLimit::cells_of(const machine::TextScreen& s) const {
  // Black stays 0 even on a bright terminal. Colour 1, for instance, becomes 4, or 12 when the
  // terminal has 16 colours.
  const auto colour = [this](int c) { return c == 0 ? 0 : kTerminalColour[c] + (bright_ ? 8 : 0); };
  const auto term_cell = [&](std::uint32_t ch, const machine::Attribute& a) {
    TermCell cell;
    cell.text.clear();
    sjis::append_utf8(cell.text, ch);
    const bool reverse = a.mode == machine::Mode::reverse;
    cell.fg = reverse ? 0 : colour(a.color);
    cell.bg = reverse ? colour(a.color) : 0;
    cell.blink = a.mode == machine::Mode::blink;
    return cell;
  };
  const machine::Attribute plain{};
  std::vector<TermCell> cells(static_cast<std::size_t>(lines_ * columns_), term_cell(' ', plain));
  const terminal::ViewLayout view = terminal::layout_view(lines_, columns_, terminal::row_24_in_use(s));
  const machine::Cell blank{};
  for (int i = 0; i < view.rows; ++i) {
    const int row = view.first_row + i;
    const bool hidden = row == machine::kRows - 1 && s.function_row_visible();
    const int first = (view.top + i) * columns_ + view.left;
    TermCell* line = &cells[static_cast<std::size_t>(first)];
    for (int c = 0; c < machine::kColumns; ++c) {
      const machine::Cell& cell = hidden ? blank : s.at(c, row);
      // A left half takes the next column along with it, so a right half met here was not drawn
      // with a partner. It becomes a blank in its own attribute, unless its neighbour is a left
      // half that was itself skipped (left, left, right); then the initial fill stays.
      if (cell.part == machine::Cell::Part::right) {
        if (c == 0 || s.at(c - 1, row).part != machine::Cell::Part::left) line[c] = term_cell(' ', cell.attr);
        continue;
      }
      // No column remains for the second half, and writing line[c + 1] would leave the view's row.
      if (cell.part == machine::Cell::Part::left && c == machine::kColumns - 1) {
        line[c] = term_cell('?', cell.attr);
        continue;
      }
      const std::optional<terminal::Glyph> glyph = terminal::glyph_for(cell);
      line[c] = term_cell(static_cast<std::uint32_t>(glyph->ch), cell.attr);
      if (glyph->pad) {
        line[c + 1] = term_cell(' ', cell.attr);
      } else if (cell.part == machine::Cell::Part::left) {
        // The right half keeps the colours, so a later comparison notices a change in them; its
        // empty text tells paint() that the left half's bytes cover it.
        line[c + 1] = line[c];
        line[c + 1].text.clear();
      }
      if (cell.part == machine::Cell::Part::left) ++c;
    }
  }
  return cells;
}

long TerminalLimit::move_cost(int row, int column) const {
  if (row == row_ && column == column_) return 0;
  long best = filled(cup_, row, column);
  if (column_ < 0) return best;  // at the right margin: only an absolute move is safe
  if (row == row_) {
    best = std::min(best, filled(hpa_, column));
    if (column > column_) best = std::min(best, filled(cuf_, column - column_));
    if (column < column_) {
      best = std::min(best, filled(cub_, column_ - column));
      // Repeating the one-column step is considered for short distances only: from column 10 to 7
      // it costs three times cub1, set against cup, hpa and cub with 3.
      if (column_ - column <= 4) best = std::min(best, length(cub1_) * (column_ - column));
    }
    if (column == 0) best = std::min(best, length(cr_));
  } else if (column == column_) {
    best = std::min(best, filled(vpa_, row));
  }
  return best;
}

long TerminalLimit::colour_cost(const TermCell& to) const {
  // A blank shows neither foreground nor blink, so it takes over the pen's and can cost a
  // background change only.
  const bool blank = to.blank();
  const int fg = blank ? pen_.fg : to.fg;
  const bool blink = blank ? pen_.blink : to.blink;
  const auto af = [&](int c) { return c < 0 ? 0L : static_cast<long>(setaf_[static_cast<std::size_t>(c)].size()); };
  const auto ab = [&](int c) { return c < 0 ? 0L : static_cast<long>(setab_[static_cast<std::size_t>(c)].size()); };
  // Blink is ended with sgr0, which resets the colours too, so both are paid for again even if
  // they equal the pen's.
  if (pen_.blink && !blink) return length(sgr0_) + af(fg) + ab(to.bg);
  long cost = 0;
  if (blink && !pen_.blink) cost += length(blink_);
  if (fg != pen_.fg) cost += af(fg);
  if (to.bg != pen_.bg) cost += ab(to.bg);
  return cost;
}

long TerminalLimit::wipe() {
  long cost = length(clear_);
  TermCell blank;
  if (bce_) {
    // The background in force fills the cleared screen.
    TermCell black;
    black.fg = pen_.fg;
    black.bg = 0;
    cost += colour_cost(black);
    pen_.bg = 0;
    blank.bg = 0;
  }
  // Without bce the cleared cells keep background -1, which cells_of() never produces, so the next
  // paint() writes the whole screen. With bce, cells that are black blanks already match and cost
  // nothing.
  std::fill(shown_.begin(), shown_.end(), blank);
  row_ = 0;
  column_ = 0;
  return cost;
}

long TerminalLimit::paint(const std::vector<TermCell>& want, bool cursor_on, int cursor_line, int cursor_column) {
  long cost = 0;
  if (cursor_on != cursor_visible_) cost += length(cursor_on ? cnorm_ : civis_);
  cursor_visible_ = cursor_on;
  for (int r = 0; r < lines_; ++r) {
    const auto at = [&](int c) {
      const int index = r * columns_ + c;
      return static_cast<std::size_t>(index);
    };
    const auto changed = [&](int c) {
      if (!want[at(c)].looks_like(shown_[at(c)])) return true;
      // Half of a wide glyph changed: the glyph is written again.
      return c + 1 < columns_ && want[at(c + 1)].text.empty() && !want[at(c + 1)].looks_like(shown_[at(c + 1)]);
    };
    for (int c = 0; c < columns_; ++c) {
      // Right halves are passed over because they go out with their left half.
      if (want[at(c)].text.empty() || !changed(c)) continue;
      long move = move_cost(r, c);
      if (row_ == r && column_ >= 0 && column_ < c) {
        // Rewriting the unchanged cells between may be cheaper than a move.
        long gap = 0;
        // Stops as soon as rewriting is no cheaper than the move. With the cursor at column 4 and
        // the target at 6, two unchanged ASCII cells in the pen's colours cost 2 bytes; a cell
        // needing a colour change adds kNever and rules this way out.
        for (int g = column_; g < c && gap < move; ++g) {
          const TermCell& cell = want[at(g)];
          gap += colour_cost(cell) == 0 ? static_cast<long>(cell.text.size()) : kNever;
        }
        move = std::min(move, gap);
      }
      const TermCell& cell = want[at(c)];
      cost += move + colour_cost(cell) + static_cast<long>(cell.text.size());
      // Mirrors colour_cost(): no foreground or blink was sent for a blank, so the pen still has
      // the old ones.
      if (!cell.blank()) {
        pen_.fg = cell.fg;
        pen_.blink = cell.blink;
      }
      pen_.bg = cell.bg;
      const bool wide = c + 1 < columns_ && want[at(c + 1)].text.empty();
      shown_[at(c)] = cell;
      if (wide) shown_[at(c + 1)] = want[at(c + 1)];
      row_ = r;
      column_ = c + (wide ? 2 : 1);
      // On 80 columns, a wide glyph at column 78 brings column_ to 80, stored as -1 so that
      // move_cost() offers only cup next.
      if (column_ >= columns_) column_ = -1;  // the terminal's pending wrap
    }
  }
  if (cursor_on) {
    cost += move_cost(cursor_line, cursor_column);
    row_ = cursor_line;
    column_ = cursor_column;
  }
  return cost;
}

namespace {
struct CursorPlace {
  bool visible = false;
  int line = 0;
  int column = 0;
};
CursorPlace cursor_of(const machine::TextScreen& s, int height, int width) {
  const terminal::ViewLayout view = terminal::layout_view(height, width, terminal::row_24_in_use(s));
  // Negative when the cursor is above the part of the screen in view: row 2 with first_row 4 gives
  // -2. The cursor then counts as hidden, and paint() ignores its place.
  const int line = s.cursor_row() - view.first_row;
  return {s.cursor_visible() && line >= 0 && line < view.rows, view.top + line, view.left + s.cursor_column()};
}
}  // namespace

long TerminalLimit::start(const machine::TextScreen& first) {
  // A terminal without smcup pays 0 here, not kNever. wipe() has a statement of its own because
  // the operands of + have no fixed order, and next() must compare against the cleared screen.
  const long cost = (smcup_.empty() ? 0 : length(smcup_)) + wipe();
  return cost + next(first);
}

long TerminalLimit::repaint(const machine::TextScreen& screen) {
  const long cost = wipe();
  return cost + next(screen);
}

long TerminalLimit::next(const machine::TextScreen& screen) {
  const CursorPlace cursor = cursor_of(screen, lines_, columns_);
  return paint(cells_of(screen), cursor.visible, cursor.line, cursor.column);
}

}  // namespace zorka::bench
