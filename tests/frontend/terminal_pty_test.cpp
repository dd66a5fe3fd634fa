// The real terminal frontend on a pseudo-terminal that answers like a real
// terminal: the device attributes, the cursor position after × and … (drawn
// narrow or wide, as set), and, when it speaks it, the progressive keyboard
// protocol, whose key presses, repeats and releases it then sends.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"
#include "frontend/terminal/terminal_frontend.hpp"
#include "frontend/terminal/terminal_probe.hpp"
#include "frontend/terminal/terminal_screen.hpp"
#include "platform/library.hpp"
#include "support/ansi_terminal_model.hpp"

namespace {
using namespace std::chrono_literals;
using zorka::terminal::kKeyboardProtocolOff;
using zorka::terminal::kKeyboardProtocolOn;
using zorka::terminal::TerminalOptions;
using zorka::terminal::TerminalScreen;
using Clock = std::chrono::steady_clock;

struct TerminalKind {
  bool keyboard_protocol = false;  // answers CSI ? u
  bool ambiguous_wide = false;     // draws × and … two columns wide
  std::string term = "xterm";
  std::string terminfo;  // a TERMINFO directory, if not the system's
  unsigned short lines = 25;
  unsigned short columns = 80;
};

// A child process on a fresh 80 x 25 pseudo-terminal; this side plays the
// terminal, answering its questions as they come.
class PtySession {
 public:
  PtySession(TerminalKind kind, const std::function<int()>& body) : kind_(std::move(kind)) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave_name = ::ptsname(master_);
    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      const int slave = ::open(slave_name.c_str(), O_RDWR);
      if (slave < 0) std::_Exit(90);
      const winsize size{kind_.lines, kind_.columns, 0, 0};
      ::ioctl(slave, TIOCSWINSZ, &size);
      ::dup2(slave, STDIN_FILENO);
      ::dup2(slave, STDOUT_FILENO);
      ::setenv("TERM", kind_.term.c_str(), 1);
      if (!kind_.terminfo.empty()) ::setenv("TERMINFO", kind_.terminfo.c_str(), 1);
      int status = 91;
      try {
        status = body();
      } catch (const zorka::machine::InputEnded& ended) {
        status = ended.status;
      } catch (...) {
      }
      std::_Exit(status);
    }
  }
  ~PtySession() {
    if (child_ > 0 && !exited_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads (and answers) until the output holds `text` after `from`, or the time is up.
  bool read_until(std::string_view text, Clock::duration patience = 5s, std::size_t from = 0) {
    const Clock::time_point until = Clock::now() + patience;
    while (output_.find(text, from) == std::string::npos) {
      if (!read_some(until)) return false;
    }
    return true;
  }
  // Reads (and answers) for a while; false if the child has ended meanwhile.
  bool still_running_after(Clock::duration wait) {
    const Clock::time_point until = Clock::now() + wait;
    while (Clock::now() < until) read_some(until);
    return !ended();
  }
  void send(std::string_view bytes) const {
    [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  void signal(int sig) const { ::kill(child_, sig); }
  // The terminal's window takes a new size (the child gets SIGWINCH).
  void resize(unsigned short lines, unsigned short columns) const {
    const winsize size{lines, columns, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  [[nodiscard]] std::size_t size() const { return output_.size(); }
  // Waits for the child's end, reading all it writes; its wait status.
  int finish(Clock::duration patience = 5s) {
    const Clock::time_point until = Clock::now() + patience;
    while (!ended() && Clock::now() < until) read_some(until);
    while (read_some(Clock::now() + 100ms)) {
    }
    if (!ended()) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status_, 0);
      exited_ = true;
    }
    return status_;
  }
  [[nodiscard]] const std::string& output() const { return output_; }

 private:
  bool ended() {
    if (!exited_ && ::waitpid(child_, &status_, WNOHANG) == child_) exited_ = true;
    return exited_;
  }
  bool read_some(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the child has closed its side
    output_.append(buffer, static_cast<std::size_t>(n));
    answer();
    return true;
  }
  // Answers the questions that have come in since the last look.
  void answer() {
    for (;;) {
      const std::size_t cpr = output_.find("\x1b[6n", answered_);
      const std::size_t query = output_.find("\x1b[?u", answered_);
      const std::size_t da = output_.find("\x1b[c", answered_);
      const std::size_t next = std::min({cpr, query, da});
      if (next == std::string::npos) return;
      if (next == cpr) {
        // Each of × and … was written at column 1.
        send(kind_.ambiguous_wide ? "\x1b[1;3R" : "\x1b[1;2R");
        answered_ = cpr + 4;
      } else if (next == query) {
        if (kind_.keyboard_protocol) send("\x1b[?0u");
        answered_ = query + 4;
      } else {
        send("\x1b[?62;22c");
        answered_ = da + 3;
      }
    }
  }

  TerminalKind kind_;
  int master_ = -1;
  pid_t child_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string output_;
  std::size_t answered_ = 0;
};

bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The protocol is switched on, and off again later.
bool switched_on_then_off(const std::string& output) {
  const std::size_t on = output.find(kKeyboardProtocolOn);
  return on != std::string::npos && output.find(kKeyboardProtocolOff, on) != std::string::npos;
}

const TerminalKind kProtocolTerminal{true, false, "xterm", ""};

TerminalKind sized(unsigned short lines, unsigned short columns) {
  TerminalKind kind;
  kind.lines = lines;
  kind.columns = columns;
  return kind;
}
}  // namespace

TEST(TerminalPty, KeyboardProtocolIsSwitchedOnOnlyWhereTheTerminalSpeaksIt) {
  PtySession plain(TerminalKind{}, [] {
    TerminalScreen screen(TerminalOptions{.keyboard_protocol = true});
    return screen.keyboard_protocol() ? 92 : 0;
  });
  EXPECT_TRUE(exited_with(plain.finish(), 0)) << "a terminal that does not answer the query";
  EXPECT_EQ(plain.output().find(kKeyboardProtocolOn), std::string::npos);

  PtySession unwanted(kProtocolTerminal, [] {
    TerminalScreen screen;  // a replay's screen, whose viewer keys stay plain
    return screen.keyboard_protocol() ? 92 : 0;
  });
  EXPECT_TRUE(exited_with(unwanted.finish(), 0));
  EXPECT_EQ(unwanted.output().find(kKeyboardProtocolOn), std::string::npos);
}

TEST(TerminalPty, KeyboardProtocolIsSwitchedOffOnEveryWayOut) {
  // The farewell: the final screen is left in the terminal; the protocol
  // goes off before the terminal leaves the alternate screen.
  PtySession farewell(kProtocolTerminal, [] {
    zorka::machine::Machine machine;
    TerminalScreen screen(TerminalOptions{.keyboard_protocol = true});
    if (!screen.keyboard_protocol()) return 92;
    machine.output("bye");
    screen.close(machine.screen);
    return 0;
  });
  ASSERT_TRUE(exited_with(farewell.finish(), 0)) << farewell.finish();
  EXPECT_TRUE(switched_on_then_off(farewell.output()));
  const std::size_t off = farewell.output().rfind(kKeyboardProtocolOff);
  const std::size_t main_screen = farewell.output().rfind("\x1b[?1049l");
  ASSERT_NE(main_screen, std::string::npos);
  EXPECT_LT(off, main_screen);

  // SIGTERM from outside while the game waits.
  PtySession terminated(kProtocolTerminal, []() -> int {
    TerminalScreen screen(TerminalOptions{.keyboard_protocol = true});
    for (;;) screen.wait(std::nullopt);
  });
  ASSERT_TRUE(terminated.read_until(kKeyboardProtocolOn));
  terminated.signal(SIGTERM);
  EXPECT_TRUE(exited_with(terminated.finish(), zorka::exit_after_signal(SIGTERM)));
  EXPECT_TRUE(switched_on_then_off(terminated.output()));

  // A crash.
  PtySession crashed(kProtocolTerminal, []() -> int {
    TerminalScreen screen(TerminalOptions{.keyboard_protocol = true});
    std::abort();
  });
  const int status = crashed.finish();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_TRUE(switched_on_then_off(crashed.output()));
}

TEST(TerminalPty, WithReleasesSpaceHeldWithTheCommaDoesNotEndASpacePrompt) {
  // The game's space prompt on the real frontend, ended by the terminal's
  // key events only; the child's end tells when the prompt ended.
  PtySession session(kProtocolTerminal, [] {
    zorka::machine::Machine machine;
    zorka::terminal::TerminalFrontend terminal(TerminalOptions{.keyboard_protocol = true});
    if (!terminal.screen().keyboard_protocol()) return 92;
    zorka::live::LiveDriver driver(machine, terminal.device(), 0, zorka::live::host_start_time());
    zorka::platform::Library lib(machine, driver);
    lib.wait_space();
    terminal.finish(machine.screen);
    return 0;
  });
  ASSERT_TRUE(session.read_until(kKeyboardProtocolOn));
  ASSERT_TRUE(session.read_until("\xe3\x82\xb9\xe3\x83\x9a"));  // the prompt's text (スペ) is up
  session.send("\x1b[32u\x1b[44u");                             // SPACE, then the comma, both held
  // Far longer than a press without a release counts: still no end.
  EXPECT_TRUE(session.still_running_after(600ms)) << "SPACE held with the comma ended the prompt";
  session.send("\x1b[44;1:3u");  // the comma let go of: SPACE alone is down
  EXPECT_TRUE(exited_with(session.finish(2s), 0)) << "releasing the comma did not end the prompt";
}

namespace {
// The battle against the monster whose name holds ×, up to its first prompt.
void battle_screen(zorka::machine::Machine& machine) {
  zorka::headless::ScriptDriver driver("");
  zorka::GameRun run(machine, driver);
  zorka::Game& game = run.game;
  game.player.intellect = 5;
  game.player.stamina = 4;
  game.player.fortune = 4;
  game.init_player();
  const zorka::MonsterRow& row = zorka::monster_table[5];
  game.monster = {6, row.name, row.hp, row.hp_max, row.magic, row.power, row.agility};
  run.lib.clear_screen();
  game.draw_status_panel();
  game.draw_notice_panel();
  try {
    game.run_battle();
  } catch (const zorka::machine::InputEnded&) {
  }
}

// A terminal description with only absolute cursor moves, for the model.
std::string minimal_terminfo(const std::string& dir) {
  const std::string source = dir + "/zorka-test.ti";
  std::ofstream(source) << "zorka-test|absolute moves only,\n"
                           "  am, xenl, cols#80, lines#25, colors#8, pairs#64,\n"
                           "  bel=^G, clear=\\E[H\\E[J, cup=\\E[%i%p1%d;%p2%dH, cr=\\r, home=\\E[H,\n"
                           "  sgr0=\\E[m, setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, rev=\\E[7m, blink=\\E[5m,\n"
                           "  civis=\\E[?25l, cnorm=\\E[?25h, ed=\\E[J,\n";
  const std::string command = "tic -o '" + dir + "' '" + source + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? dir : std::string();
}
}  // namespace

TEST(TerminalPty, ATerminalThatDrawsAmbiguousWidthsWideStaysAligned) {
  char dir_template[] = "/tmp/zorka-terminfo-XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  ASSERT_NE(dir, nullptr);
  const std::string terminfo = minimal_terminfo(dir);
  if (terminfo.empty()) GTEST_SKIP() << "tic cannot compile a terminal description here";
  zorka::machine::Machine expected;
  battle_screen(expected);
  ASSERT_NE(expected.screen.text().find("\xc3\x97"), std::string::npos) << "no × on the screen";

  for (const bool wide : {false, true}) {
    PtySession session(TerminalKind{false, wide, "zorka-test", terminfo}, [] {
      zorka::machine::Machine machine;
      battle_screen(machine);
      TerminalScreen screen;
      screen.show(machine.screen);
      screen.close(false);
      return 0;
    });
    ASSERT_TRUE(exited_with(session.finish(), 0));
    // What the terminal showed before it went back to the shell's screen.
    const std::string& out = session.output();
    zorka::testing::AnsiTerminalModel terminal(wide);
    terminal.feed(out.substr(0, out.rfind("\x1b[?25h")));
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        const zorka::machine::Cell& cell = expected.screen.at(c, r);
        if (cell.part == zorka::machine::Cell::Part::right) continue;
        if (cell.part == zorka::machine::Cell::Part::single && cell.code_point() <= 0x20) continue;
        EXPECT_EQ(terminal.at(c, r).ch, cell.code_point())
            << (wide ? "wide" : "narrow") << ": column " << c << " of row " << r << ": " << terminal.row_text(r);
      }
    }
  }
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

TEST(TerminalPty, ATerminalThatCannotPlaceTheCursorIsRefusedWithoutAByte) {
  TerminalKind dumb;
  dumb.term = "dumb";
  PtySession session(dumb, [] {
    try {
      TerminalScreen screen;
    } catch (const zorka::terminal::TerminalError& error) {
      return std::string(error.what()).find("cannot place the cursor") != std::string::npos ? 0 : 93;
    }
    return 92;
  });
  EXPECT_TRUE(exited_with(session.finish(), 0));
  EXPECT_EQ(session.output(), "") << "written to a terminal the game refused";
}

TEST(TerminalPty, HugeTerminalsShowTheScreenAtOnce) {
  struct Size {
    unsigned short lines;
    unsigned short columns;
  };
  // At the start, and each the size the window is changed to while the game waits.
  const Size sizes[] = {{40000, 40000}, {32767, 32767}, {25, 32768}, {65535, 80}};
  for (const Size& start : sizes) {
    PtySession session(sized(start.lines, start.columns), []() -> int {
      zorka::machine::Machine machine;
      machine.output("Above the clouds");
      TerminalScreen screen;
      screen.show(machine.screen);
      for (;;) screen.wait(std::nullopt);
    });
    const std::string where = std::to_string(start.lines) + "x" + std::to_string(start.columns);
    ASSERT_TRUE(session.read_until("Above the clouds", 3s)) << where << ": nothing shown at the start";
    Size now = start;
    for (const Size& next : sizes) {
      if (next.lines == now.lines && next.columns == now.columns) continue;  // no change, no signal
      now = next;
      const std::size_t before = session.size();
      session.resize(next.lines, next.columns);
      EXPECT_TRUE(session.read_until("Above the clouds", 3s, before))
          << where << " to " << next.lines << "x" << next.columns << ": not shown again after the resize";
    }
    session.signal(SIGTERM);
    EXPECT_TRUE(exited_with(session.finish(), zorka::exit_after_signal(SIGTERM))) << where;
  }
}

TEST(TerminalPty, ThePowerSwitchWorksWhileTheTerminalIsTooSmall) {
  PtySession session(sized(20, 60), [] {
    zorka::machine::Machine machine;
    zorka::terminal::TerminalFrontend terminal;
    zorka::live::LiveDriver driver(machine, terminal.device(), 0, zorka::live::host_start_time());
    zorka::platform::Library lib(machine, driver);
    lib.read_key();
    return 0;
  });
  ASSERT_TRUE(session.read_until("please make it"));
  const std::size_t before = session.size();
  session.send("\x11");
  ASSERT_TRUE(session.read_until("(y/n)", 3s, before)) << "CTRL+Q did not ask";
  session.send("y");
  EXPECT_TRUE(exited_with(session.finish(), zorka::kExitPowerOff));
}
