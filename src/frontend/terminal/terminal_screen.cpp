#define NCURSES_WIDECHAR 1  // NOLINT(bugprone-reserved-identifier)
#include "frontend/terminal/terminal_screen.hpp"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/live/power_switch.hpp"
#include "frontend/terminal/cell_glyph.hpp"
#include "frontend/terminal/key_decoder.hpp"
#include "frontend/terminal/mouse_tracking.hpp"
#include "frontend/terminal/sgr_squeeze.hpp"
#include "frontend/terminal/terminal_probe.hpp"
#include "frontend/terminal/terminal_signals.hpp"
#include "frontend/terminal/terminfo_text.hpp"
#include "frontend/terminal/too_small_message.hpp"
#include "frontend/terminal/utf8_locale.hpp"
#include "frontend/terminal/view_layout.hpp"
#include "text/sjis.hpp"

namespace zorka::terminal {
namespace {
constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

// Terminal colours of the game's colour numbers (bit 0 blue, bit 1 red,
// bit 2 green).
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_RED,    COLOR_MAGENTA,
                                   COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW, COLOR_WHITE};
// Colour pairs: 1..8 the colours on black, 9..16 black on the colours.
constexpr short kPlainPair = 1;
constexpr short kReversePair = 9;
// How long the terminal may take to answer what it can do.
constexpr std::chrono::milliseconds kProbePatience{400};

std::string capability(const char* name) {
  // tigetstr takes a non-const name in older headers.
  char* value = ::tigetstr(const_cast<char*>(name));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return value;
}

// newterm on an output that is not the terminal: ncurses cannot ask it for
// the window's size, so the size is handed over in LINES and COLUMNS (and
// the user's own values put back after).
SCREEN* newterm_of_window_size(const char* type, FILE* output) {
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return ::newterm(type, output, stdin);
  }
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  };
  const std::optional<std::string> lines = saved("LINES");
  const std::optional<std::string> columns = saved("COLUMNS");
  ::setenv("LINES", std::to_string(std::min<int>(size.ws_row, kMaxLines)).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(std::min<int>(size.ws_col, kMaxColumns)).c_str(), 1);
  SCREEN* screen = ::newterm(type, output, stdin);
  const auto put_back = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  put_back("LINES", lines);
  put_back("COLUMNS", columns);
  return screen;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

struct TerminalScreen::Impl {
  TerminalOptions options;
  SCREEN* screen = nullptr;
  termios saved{};
  termios raw_mode{};  // the settings while the game runs
  // ncurses writes into this pipe, in many small pieces; each frame leaves
  // it for the terminal in one write.
  int output_pipe[2] = {-1, -1};
  FILE* output = nullptr;
  SgrSqueeze squeeze;
  std::optional<SignalWatch> signals;
  bool open = false;
  bool colors = false;
  bool alternate_screen = false;  // the terminal restores its old contents on exit
  bool erase_in_colour = false;   // clearing fills with the background colour (bce)
  int cursor_shown = -1;          // as last set with curs_set
  bool mouse_available = false;
  bool mouse_tracking = false;     // the terminal has been told to report the mouse
  std::string reset;               // what a crash writes to restore the terminal, mouse aside
  bool keyboard_protocol = false;  // the terminal has been switched to it
  bool ambiguous_wide = false;     // the terminal draws ×, … and the like two columns wide
  std::string early_input;         // keys typed while the terminal was being asked
  short bright = 0;                // added to a colour for the bright half of the palette
  // Characters the terminal draws wide that curses takes for narrow: curses
  // leaves two blanks and they are written over them after each update.
  struct WideGlyph {
    int y;
    int x;
    wchar_t ch;
    machine::Attribute attr;
  };
  std::vector<WideGlyph> wide_glyphs;
  std::function<void(std::string_view)> hidden_input;

  const machine::TextScreen* last = nullptr;
  // What the terminal shows now, so an unchanged screen costs nothing.
  std::uint64_t drawn_generation = 0;
  int drawn_cursor_row = -1;
  int drawn_cursor_column = -1;
  bool drawn_cursor_visible = false;
  bool dirty = true;
  bool ring = false;  // a bell goes out with the next frame
  ViewLayout view;

  void start();
  void finish(bool leave_text);
  void set_mouse_tracking(bool on);
  void update_crash_reset();
  bool confirm_power_off();
  [[nodiscard]] std::string move_to(int y, int x) const;
  // The attributes of a cell as curses draws it; without `black_ground`,
  // plain cells keep the terminal's own background.
  [[nodiscard]] std::string sgr_for(const machine::Attribute& attr, bool black_ground) const;
  void paint_wide_glyphs(int cursor_y, int cursor_x);
  [[nodiscard]] ViewLayout current_view(const machine::TextScreen& s) const {
    return layout_view(LINES, COLS, row_24_in_use(s));
  }
  void handle_signals();
  // Hands the terminal back, stops the process (SIGTSTP), and takes the
  // terminal again and repaints once it is continued.
  void suspend();
  void apply_resize();
  // The next update writes the whole terminal afresh, each cell once.
  void repaint_all();
  int poll_once(std::optional<Clock::time_point> deadline);
  void show(const machine::TextScreen& s, bool may_block);
  void draw(const machine::TextScreen& s);
  void draw_too_small();
  void put(int y, int x, wchar_t ch, const machine::Attribute& attr);
  void set_cursor(bool visible);
  // Sends what ncurses has written, then `after`, in one write; `last` before
  // the terminal is handed back.
  void send(std::string_view after = {}, bool last = false);
  void close_output();
  [[nodiscard]] std::string final_text() const;
  // The attributes of a cell of the text left behind after the game.
  [[nodiscard]] std::string farewell_sgr(const machine::Attribute& attr) const;
};

void TerminalScreen::Impl::start() {
  if (::isatty(kInputFd) == 0 || ::isatty(kOutputFd) == 0) {
    throw TerminalError("standard input and output must be a terminal (use --headless to play without one)");
  }
  try {
    use_utf8_locale();
  } catch (const std::runtime_error& error) {
    throw TerminalError(error.what());
  }
  if (::tcgetattr(kInputFd, &saved) != 0) {
    throw TerminalError(std::string("cannot read the terminal settings: ") + std::strerror(errno));
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') throw TerminalError("TERM is not set, so the terminal type is unknown");

  // The frontend reads keys itself and takes the signals below; the handlers
  // must be in place before ncurses looks for free signals to take.
  signals.emplace(kInputFd, saved, "\x1b[m\r\n");
  // pipe and fcntl rather than pipe2, which macOS lacks.
  if (::pipe(output_pipe) != 0 || ::fcntl(output_pipe[0], F_SETFD, FD_CLOEXEC) != 0 ||
      ::fcntl(output_pipe[1], F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(output_pipe[0], F_SETFL, O_NONBLOCK) != 0 ||
      (output = ::fdopen(output_pipe[1], "w")) == nullptr) {
    close_output();
    signals.reset();
    throw TerminalError(std::string("cannot set up the terminal output: ") + std::strerror(errno));
  }
#ifdef F_SETPIPE_SZ
  // Room for far more than a frame, so ncurses never waits on the pipe.
  (void)::fcntl(output_pipe[1], F_SETPIPE_SZ, 1 << 20);
#endif
  screen = newterm_of_window_size(type, output);
  if (screen == nullptr) {
    close_output();
    signals.reset();
    throw TerminalError(std::string("unknown terminal type '") + type + "' (TERM)");
  }
  ::set_term(screen);
  if (capability("cup").empty()) {
    // Refused before anything reaches the terminal: its settings and what
    // it shows are as they were.
    ::delscreen(screen);
    screen = nullptr;
    close_output();
    signals.reset();
    throw TerminalError(std::string("the terminal type '") + type + "' (TERM) cannot place the cursor");
  }
  open = true;
  // ncurses' output is not the terminal, so the terminal's modes are set
  // here: raw, no echo, no newline translation either way.
  raw_mode = saved;
  raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw_mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw_mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  ::tcsetattr(kInputFd, TCSADRAIN, &raw_mode);
  alternate_screen = !capability("smcup").empty();
  erase_in_colour = ::tigetflag(const_cast<char*>("bce")) > 0;  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  reset = without_padding(capability("sgr0") + capability("cnorm") + capability("rmcup")) + "\r\n";
  signals->set_reset(reset);
  mouse_available = terminal_reports_mouse(capability("kmous"), type);

  ::nonl();
  ::intrflush(stdscr, FALSE);
  ::typeahead(-1);  // never cut an update short because keys are waiting
  ::leaveok(stdscr, FALSE);
  ::scrollok(stdscr, FALSE);

  colors = ::has_colors() && ::start_color() == OK && COLOR_PAIRS > 16;
  if (colors) {
    // The bright half of a 16-colour palette is nearer the console's full
    // colours; the palette itself is never changed.
    bright = COLORS >= 16 ? 8 : 0;
    // The game's own text colour, white on black, is ncurses' normal one:
    // blanks are cleared in it and no refresh switches away from it and
    // back.
    ::assume_default_colors(COLOR_WHITE + bright, COLOR_BLACK);
    for (short c = 0; c < 8; ++c) {
      const short colour = c == 0 ? COLOR_BLACK : static_cast<short>(kCursesColor[c] + bright);
      ::init_pair(static_cast<short>(kPlainPair + c), colour, COLOR_BLACK);
      ::init_pair(static_cast<short>(kReversePair + c), COLOR_BLACK, colour);
    }
  }
  set_cursor(false);

  // The questions go to the screen the game will use (the alternate one,
  // which keeps a keyboard protocol setting of its own).
  send();
  const ProbeAnswers answers = probe_terminal(kInputFd, kOutputFd, kProbePatience);
  early_input = answers.other;
  ambiguous_wide = answers.ambiguous_wide();
  if (options.keyboard_protocol && answers.keyboard_protocol) {
    send(kKeyboardProtocolOn);
    keyboard_protocol = true;
    update_crash_reset();
  }
}

void TerminalScreen::Impl::update_crash_reset() {
  // The keyboard protocol goes off before the terminal leaves the
  // alternate screen, which keeps a setting of its own.
  std::string all = keyboard_protocol ? std::string(kKeyboardProtocolOff) : std::string();
  all += restore_sequence(reset, mouse_tracking);
  if (signals) signals->set_reset(all);
}

void TerminalScreen::Impl::set_mouse_tracking(bool on) {
  if (!open || on == mouse_tracking) return;
  send(on ? kMouseTrackingOn : kMouseTrackingOff);
  mouse_tracking = on;
  update_crash_reset();
}

std::string TerminalScreen::Impl::move_to(int y, int x) const {
  std::string cup = capability("cup");
  // All nine parameters, which every form of tparm accepts.
  const char* moved = cup.empty() ? nullptr : ::tparm(cup.data(), y, x, 0, 0, 0, 0, 0, 0, 0);
  return moved == nullptr ? std::string() : without_padding(moved);
}

std::string TerminalScreen::Impl::sgr_for(const machine::Attribute& a, bool black_ground) const {
  std::string out = without_padding(capability("sgr0"));
  const auto colour_cap = [](const char* name, int colour) {
    std::string cap = capability(name);
    const char* set = cap.empty() ? nullptr : ::tparm(cap.data(), colour, 0, 0, 0, 0, 0, 0, 0, 0);
    return set == nullptr ? std::string() : without_padding(set);
  };
  const int colour = a.color == 0 ? COLOR_BLACK : kCursesColor[a.color] + bright;
  if (!colors) {
    if (a.mode == machine::Mode::reverse) out += without_padding(capability("rev"));
  } else if (a.mode == machine::Mode::reverse) {
    out += colour_cap("setaf", COLOR_BLACK) + colour_cap("setab", colour);
  } else {
    out += colour_cap("setaf", colour);
    if (black_ground) out += colour_cap("setab", COLOR_BLACK);
  }
  if (a.mode == machine::Mode::blink) out += without_padding(capability("blink"));
  return out;
}

void TerminalScreen::Impl::paint_wide_glyphs(int cursor_y, int cursor_x) {
  if (wide_glyphs.empty()) return;
  std::string out;
  for (const WideGlyph& g : wide_glyphs) {
    out += move_to(g.y, g.x) + sgr_for(g.attr, true);
    sjis::append_utf8(out, static_cast<std::uint32_t>(g.ch));
  }
  // Back to where curses believes the cursor and the attributes are: it
  // ends each update in plain attributes. The bytes follow curses' own in
  // the frame's stream.
  out += without_padding(capability("sgr0")) + move_to(cursor_y, cursor_x);
  if (output != nullptr) std::fwrite(out.data(), 1, out.size(), output);
}

void TerminalScreen::Impl::set_cursor(bool visible) {
  const int want = visible ? 1 : 0;
  if (cursor_shown == want) return;
  ::curs_set(want);
  cursor_shown = want;
}

void TerminalScreen::Impl::send(std::string_view after, bool last) {
  std::string bytes;
  if (output != nullptr) std::fflush(output);
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(output_pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  std::string out = squeeze.feed(bytes, last);
  out += after;
  write_all(kOutputFd, out);
}

void TerminalScreen::Impl::close_output() {
  if (output != nullptr) {
    std::fclose(output);  // closes the pipe's writing end too
    output = nullptr;
    output_pipe[1] = -1;
  }
  for (int& fd : output_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TerminalScreen::Impl::handle_signals() {
  if (!signals) return;
  signals->drain();
  if (const int sig = signals->termination(); sig != 0) throw machine::InputEnded{exit_after_signal(sig)};
  if (signals->take_stop()) suspend();
  if (signals->take_continue()) {
    // Back from a stop: the shell may have changed the terminal meanwhile.
    ::tcsetattr(kInputFd, TCSADRAIN, &raw_mode);
    squeeze.forget();
    ::clearok(curscr, TRUE);
    dirty = true;
  }
  if (signals->take_resize()) apply_resize();
}

void TerminalScreen::Impl::suspend() {
  // The terminal goes back to the shell as on the way out: keyboard
  // protocol and mouse reports off, the main screen, ordinary attributes,
  // the cursor shown, the user's own settings.
  if (keyboard_protocol) send(kKeyboardProtocolOff);
  ::endwin();
  std::string after = mouse_tracking ? std::string(kMouseTrackingOff) : std::string();
  after += without_padding(capability("sgr0") + capability("cnorm"));
  send(after, true);
  ::tcsetattr(kInputFd, TCSADRAIN, &saved);
  signals->stop_now();
  // Continued: the shell may have changed the settings and the size
  // meanwhile. The first update after endwin takes the terminal again (the
  // alternate screen, the cursor as it was) and, with the screen cleared,
  // repaints all of it.
  ::tcsetattr(kInputFd, TCSADRAIN, &raw_mode);
  (void)signals->take_continue();
  squeeze.forget();
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    ::resizeterm(std::min<int>(size.ws_row, kMaxLines), std::min<int>(size.ws_col, kMaxColumns));
  }
  // A clear of its own: the cursor must not move before the terminal is
  // back on the alternate screen, which keeps the main screen's cursor.
  ::clearok(curscr, TRUE);
  ::doupdate();  // what was on show, the game or a message, comes back at once
  send();
  dirty = true;
  // Switched on again on the screen they belong to.
  std::string again = keyboard_protocol ? std::string(kKeyboardProtocolOn) : std::string();
  if (mouse_tracking) again += kMouseTrackingOn;
  if (!again.empty()) send(again);
}

void TerminalScreen::Impl::apply_resize() {
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    ::resizeterm(std::min<int>(size.ws_row, kMaxLines), std::min<int>(size.ws_col, kMaxColumns));
  }
  repaint_all();
}

void TerminalScreen::Impl::repaint_all() {
  if (erase_in_colour) {
    ::clearok(curscr, TRUE);  // one clear in black, then what is not blank
  } else {
    // Clearing would leave the terminal's own background, and curses would
    // paint every cell black first and then write the screen over it: two
    // passes. Instead what curses believes the terminal shows is made
    // unlike any cell it draws, so the next update writes each cell once,
    // from a cursor position it does not take for known.
    ::clearok(curscr, FALSE);
    cchar_t unlike;
    const wchar_t text[2] = {L'~', L'\0'};
    ::setcchar(&unlike, text, A_INVIS | A_DIM, 0, nullptr);
    for (int y = 0; y < LINES; ++y) mvwhline_set(curscr, y, 0, &unlike, COLS);
    // Where the terminal left its cursor is not known either: home, for
    // curses and the terminal alike. curses writes this move through the
    // standard output's buffer, not its own, so it is sent at once, ahead
    // of the update.
    ::mvcur(-1, -1, 0, 0);
    std::fflush(stdout);
  }
  dirty = true;
}

int TerminalScreen::Impl::poll_once(std::optional<Clock::time_point> deadline) {
  int timeout = -1;
  if (deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    timeout = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
  }
  pollfd fds[2] = {{kInputFd, POLLIN, 0}, {signals->wake_fd(), POLLIN, 0}};
  const int n = ::poll(fds, 2, timeout);
  if (n < 0) return 0;  // interrupted: the caller looks at the signals
  if ((fds[1].revents & POLLIN) != 0) handle_signals();
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw machine::InputEnded{kExitHangUp};
  return fds[0].revents & POLLIN;
}

void TerminalScreen::Impl::show(const machine::TextScreen& s, bool may_block) {
  if (!open) return;
  last = &s;
  handle_signals();
  while (!current_view(s).fits) {
    draw_too_small();
    if (!may_block) return;
    // Wait for a resize; keys typed meanwhile would go unseen, so drop them.
    if (poll_once(std::nullopt) != 0) {
      char buffer[256];
      const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) throw machine::InputEnded{kExitHangUp};
      if (n > 0 && hidden_input) hidden_input(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  draw(s);
}

void TerminalScreen::Impl::put(int y, int x, wchar_t ch, const machine::Attribute& a) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (colors) {
    if (a.mode == machine::Mode::reverse) {
      pair = static_cast<short>(kReversePair + a.color);
    } else if (a.color != 7) {
      pair = static_cast<short>(kPlainPair + a.color);
    }  // white on black is pair 0
    if (a.mode == machine::Mode::blink) attrs |= A_BLINK;
  } else if (a.color == 0) {
    ch = L' ';  // black on black shows nothing
  } else if (a.mode == machine::Mode::reverse) {
    attrs |= A_REVERSE;
  } else if (a.mode == machine::Mode::blink) {
    attrs |= A_BLINK;
  }
  const wchar_t text[2] = {ch, L'\0'};
  cchar_t cell;
  ::setcchar(&cell, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cell);
}

void TerminalScreen::Impl::draw(const machine::TextScreen& s) {
  const ViewLayout now = current_view(s);
  const bool cursor_same = s.cursor_row() == drawn_cursor_row && s.cursor_column() == drawn_cursor_column &&
                           s.cursor_visible() == drawn_cursor_visible;
  if (!dirty && now == view && s.generation() == drawn_generation && cursor_same) return;
  view = now;
  ::werase(stdscr);
  wide_glyphs.clear();
  const machine::Cell blank{};
  for (int i = 0; i < view.rows; ++i) {
    const int row = view.first_row + i;
    const int y = view.top + i;
    // With the function-key row shown, its labels would stand on row 24.
    const bool hidden = row == machine::kRows - 1 && s.function_row_visible();
    for (int c = 0; c < machine::kColumns; ++c) {
      const machine::Cell& cell = hidden ? blank : s.at(c, row);
      const int x = view.left + c;
      if (cell.part == machine::Cell::Part::right) {
        // Normally covered by its left half; on its own it is a blank.
        if (c == 0 || s.at(c - 1, row).part != machine::Cell::Part::left) put(y, x, L' ', cell.attr);
        continue;
      }
      const std::optional<Glyph> glyph = glyph_for(cell, ambiguous_wide);
      if (cell.part == machine::Cell::Part::left && c == machine::kColumns - 1) {
        put(y, x, L'?', cell.attr);  // half a character at the edge
        continue;
      }
      if (glyph->drawn_wide) {
        put(y, x, L' ', cell.attr);
        put(y, x + 1, L' ', cell.attr);
        if (colors || cell.attr.color != 0) wide_glyphs.push_back({y, x, glyph->ch, cell.attr});
        continue;
      }
      put(y, x, glyph->ch, cell.attr);
      if (glyph->pad) put(y, x + 1, L' ', cell.attr);
    }
  }
  const int cursor_line = s.cursor_row() - view.first_row;
  const bool cursor_on_view = s.cursor_visible() && cursor_line >= 0 && cursor_line < view.rows;
  if (cursor_on_view) {
    ::wmove(stdscr, view.top + cursor_line, view.left + s.cursor_column());
  } else if (!wide_glyphs.empty()) {
    ::wmove(stdscr, view.top, view.left);
  }
  // A hidden cursor may stay wherever the update leaves it, unless wide
  // glyphs are written afterwards, which must know where it is.
  ::leaveok(stdscr, (cursor_on_view || !wide_glyphs.empty()) ? FALSE : TRUE);
  set_cursor(cursor_on_view);
  ::wrefresh(stdscr);
  int cursor_y = 0;
  int cursor_x = 0;
  getyx(stdscr, cursor_y, cursor_x);
  paint_wide_glyphs(cursor_y, cursor_x);
  if (ring && !options.mute) ::beep();
  ring = false;
  send();
  drawn_generation = s.generation();
  drawn_cursor_row = s.cursor_row();
  drawn_cursor_column = s.cursor_column();
  drawn_cursor_visible = s.cursor_visible();
  dirty = false;
}

void TerminalScreen::Impl::draw_too_small() {
  ::werase(stdscr);
  // The size as the terminal has it, which may be beyond what curses is told.
  winsize size{};
  const bool known = ::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  const std::vector<std::string> lines =
      known ? too_small_message(size.ws_col, size.ws_row, COLS, LINES) : too_small_message(COLS, LINES, COLS, LINES);
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), std::max(1, COLS - left));
  }
  set_cursor(false);
  ::wrefresh(stdscr);
  send();
  dirty = true;  // the game screen is drawn afresh once it fits
}

std::string TerminalScreen::Impl::farewell_sgr(const machine::Attribute& a) const {
  // The game's ordinary text, white on its black, is the terminal's own
  // ordinary text here: the terminal's default colours, readable on
  // whatever background the user has chosen. Every other colour was made
  // for the game's black and keeps it behind it, so no coloured glyph ever
  // stands on the terminal's own background (yellow or white on a white
  // terminal would vanish).
  if (a.color == 7 && a.mode != machine::Mode::reverse) {
    std::string out = without_padding(capability("sgr0"));
    if (a.mode == machine::Mode::blink) out += without_padding(capability("blink"));
    return out;
  }
  return sgr_for(a, true);
}

std::string TerminalScreen::Impl::final_text() const {
  // The screen as lines of text in their colours, drawn with the same
  // widths as on screen; blanks at the end of a row are left out, blanks
  // are in the terminal's own colours, and those are back after each row.
  const std::string plain = without_padding(capability("sgr0"));
  std::vector<std::string> rows;
  for (int r = 0; r < machine::kRows; ++r) {
    std::string line;
    std::string blanks;  // written only if something shows after them
    // The attributes in force on the line, if any but the terminal's own
    // (a flag beside the value: GCC 12 takes an optional here for unset).
    bool coloured = false;
    machine::Attribute current;
    for (int c = 0; c < machine::kColumns; ++c) {
      const machine::Cell& cell = last->at(c, r);
      const std::optional<Glyph> glyph = glyph_for(cell, ambiguous_wide);
      if (!glyph) continue;
      if (!shows_something(cell)) {
        if (cell.attr.color == 0) {  // black on black: blanks as wide as the glyph
          blanks.append(cell.part == machine::Cell::Part::left ? 2 : 1, ' ');
        } else {  // a blank of the text, such as a full-width space, as itself
          sjis::append_utf8(blanks, static_cast<std::uint32_t>(glyph->ch));
          if (glyph->pad) blanks += ' ';
        }
        continue;
      }
      if (!blanks.empty()) {
        // Blanks inside a run of one colour keep it, so the run's black
        // stays whole; others are in the terminal's own colours.
        if (coloured && !(current == cell.attr)) {
          line += plain;
          coloured = false;
        }
        line += std::exchange(blanks, std::string());
      }
      if (!coloured || !(current == cell.attr)) {
        line += farewell_sgr(cell.attr);
        current = cell.attr;
        coloured = true;
      }
      sjis::append_utf8(line, static_cast<std::uint32_t>(glyph->ch));
      if (glyph->pad) line += ' ';
    }
    if (coloured) line += plain;
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += row + "\r\n";
  return out;
}

void TerminalScreen::Impl::finish(bool leave_text) {
  if (!open) return;
  leave_text = leave_text && last != nullptr;
  try {
    if (leave_text) show(*last, false);
  } catch (const machine::InputEnded&) {
    leave_text = false;  // the user has gone: nothing to leave behind
  }
  open = false;
  std::string cursor_below;
  if (leave_text && !alternate_screen) {
    // The game's screen stays where it is; the shell goes on below it (and
    // not at the bottom, where endwin leaves the cursor, which would scroll
    // the top row away).
    int bottom = view.top;
    for (int r = view.first_row; r < view.first_row + view.rows; ++r) {
      if (!last->row_text(r).empty()) bottom = view.top + (r - view.first_row) + 1;
    }
    cursor_below = move_to(std::min(bottom, LINES - 1), 0);
  }
  if (keyboard_protocol) {
    // Off while still on the screen where it was switched on.
    send(kKeyboardProtocolOff);
    keyboard_protocol = false;
  }
  // Made while the terminal's description is still at hand.
  std::string text_left = leave_text && alternate_screen ? final_text() : std::string();
  // Whatever came before, the terminal is left in its ordinary attributes
  // with the cursor shown.
  text_left += without_padding(capability("sgr0") + capability("cnorm"));
  ::endwin();
  if (mouse_tracking) {
    cursor_below.insert(0, kMouseTrackingOff);
    mouse_tracking = false;
  }
  send(cursor_below, true);
  ::delscreen(screen);
  screen = nullptr;
  close_output();
  // Keys still unread (a release the keyboard protocol reported as the game
  // ended, keys typed ahead) are dropped rather than handed to the shell.
  ::tcsetattr(kInputFd, TCSAFLUSH, &saved);
  signals.reset();
  // The terminal has put back what it showed before the game: write the
  // final screen into it as plain text.
  write_all(kOutputFd, text_left);
}

TerminalScreen::TerminalScreen(TerminalOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  try {
    impl_->start();
  } catch (...) {
    impl_->finish(false);
    impl_->signals.reset();
    throw;
  }
}

TerminalScreen::~TerminalScreen() { impl_->finish(false); }

void TerminalScreen::show(const machine::TextScreen& screen) { impl_->show(screen, true); }

void TerminalScreen::bell(const machine::TextScreen& screen) {
  // The beep goes out in the same write as the frame it belongs to.
  impl_->ring = true;
  impl_->show(screen, true);
  if (impl_->ring && impl_->open && !impl_->options.mute) {
    ::beep();
    impl_->send();
  }
  impl_->ring = false;
}

TerminalScreen::Wake TerminalScreen::wait(std::optional<Clock::time_point> deadline) {
  for (;;) {
    impl_->handle_signals();
    if (!impl_->early_input.empty()) return Wake::input;
    if (impl_->dirty && impl_->last != nullptr) {
      impl_->show(*impl_->last, true);
      return Wake::redraw;
    }
    if (impl_->poll_once(deadline) != 0) return Wake::input;
    if (impl_->dirty && impl_->last != nullptr) continue;
    if (deadline && Clock::now() >= *deadline) return Wake::deadline;
  }
}

std::string TerminalScreen::read_input() {
  impl_->handle_signals();
  std::string out = std::exchange(impl_->early_input, std::string());
  for (;;) {
    pollfd fd{kInputFd, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) break;
    if ((fd.revents & POLLIN) == 0) {
      if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw machine::InputEnded{kExitHangUp};
      break;
    }
    char buffer[512];
    const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw machine::InputEnded{kExitHangUp};
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > 4096) break;
  }
  return out;
}

void TerminalScreen::check_signals() { impl_->handle_signals(); }

void TerminalScreen::on_hidden_input(std::function<void(std::string_view)> hook) {
  impl_->hidden_input = std::move(hook);
}

bool TerminalScreen::mouse_available() const { return impl_->mouse_available; }

void TerminalScreen::set_mouse_tracking(bool on) { impl_->set_mouse_tracking(on); }

ViewLayout TerminalScreen::view() const { return impl_->view; }

bool TerminalScreen::keyboard_protocol() const { return impl_->keyboard_protocol; }

bool TerminalScreen::confirm_power_off() { return impl_->confirm_power_off(); }

bool TerminalScreen::Impl::confirm_power_off() {
  if (!open) return false;
  // Asked over the too-small message too, where it may have to be short.
  const bool shown = last != nullptr && current_view(*last).fits;
  const int line = (shown && view.top + view.rows < LINES) ? view.top + view.rows : LINES - 1;
  const int left = std::max(0, shown ? view.left : 0);
  std::string question(live::power_off_question(options.recorded));
  if (static_cast<int>(question.size()) > COLS - left) question = live::kPowerOffQuestionShort;
  ::wmove(stdscr, line, 0);
  ::wclrtoeol(stdscr);
  mvwaddnstr(stdscr, line, left, question.c_str(), std::max(1, COLS - left));
  ::leaveok(stdscr, FALSE);
  set_cursor(true);
  ::wrefresh(stdscr);
  send();
  // Keys as the terminal sends them now; the switch's own repeats and any
  // release say nothing.
  KeyDecoder decoder;
  decoder.set_keyboard_protocol(keyboard_protocol);
  std::optional<bool> answer;
  std::string input = std::exchange(early_input, std::string());
  while (!answer) {
    if (input.empty()) {
      if (poll_once(std::nullopt) == 0) continue;
      char buffer[256];
      const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) throw machine::InputEnded{kExitHangUp};
      input.assign(buffer, static_cast<std::size_t>(n));
    }
    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> mice;
    decoder.feed(input, keys, mice);
    decoder.expire(keys);
    input.clear();
    for (const KeyEvent& key : keys) {
      if (key.kind != KeyEvent::Kind::press || key.ch == 0x11) continue;
      answer = live::switches_off(static_cast<unsigned char>(key.ch));
      break;
    }
  }
  dirty = true;  // the picture comes back whole
  if (last != nullptr && current_view(*last).fits) {
    show(*last, true);
  } else {
    draw_too_small();  // the wait for a larger terminal goes on
  }
  return *answer;
}

void TerminalScreen::close(bool leave_text) { impl_->finish(leave_text); }

void TerminalScreen::close(const machine::TextScreen& final_screen) {
  if (impl_->open) impl_->last = &final_screen;
  impl_->finish(true);
}

}  // namespace zorka::terminal
