// What the terminal frontend sends to the terminal, beside the fewest bytes
// the terminal needs for the same change (terminal_limit.hpp), for
// TERM=tmux-256color and TERM=xterm-256color:
//   move      a plain exploration move, from one command prompt to the next
//             with the screen alike at both ends (its label shown, the
//             prompt restored, the cursor hidden and shown again): median
//   first     the first screen, up to the title's prompt
//   questions the bytes of the questions the terminal is asked as it is
//             opened, before any frame (q_writes: their write(2) calls)
//   repaint   the whole screen again after the window changed size
//   round     a battle round with its return-key prompt: median
//   writes    the most write(2) calls on standard output for one frame
// and whether the targets hold: a move at most 55 bytes and 1.2 x its limit,
// the first screen and the repaint at most 1.15 x theirs, one write a frame.
//
// The long game is played headless once, keeping a copy of the screen at
// every moment the terminal frontend brings it to the terminal (each wait,
// each pause of the counting loops, each bell). A child process on a
// pseudo-terminal of 80 x 25 opens the real TerminalScreen and shows those
// screens in order, writing a marker to the terminal through a descriptor
// of its own after each; the parent reads the pty and splits the bytes at
// the markers, one share per screen.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_game.hpp"
#include "frontend/terminal/terminal_screen.hpp"
#include "frontend/terminal/utf8_locale.hpp"
#include "long_game.hpp"
#include "terminal_limit.hpp"

namespace {
long stdout_writes = 0;  // write(2) calls on standard output so far
}  // namespace

// Every write(2) of the process, ncurses' included, passes here and is
// counted when it goes to standard output.
extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
  if (fd == STDOUT_FILENO) ++stdout_writes;
  return ::syscall(SYS_write, fd, buffer, size);
}

namespace {

using zorka::machine::TextScreen;
using zorka::machine::WaitFor;

constexpr int kLines = 25;
constexpr int kColumns = 80;
constexpr std::string_view kMarker = "\x01\x02zorka-bench-frame\x03";

struct Shown {
  TextScreen screen;
  enum class Prompt { none, exploration, battle } prompt = Prompt::none;
  bool input = false;  // the game waited for a key or a key prompt here
};

// The headless driver, keeping the screens a terminal would have been shown.
class ShowingDriver : public zorka::headless::ScriptDriver {
 public:
  using ScriptDriver::ScriptDriver;
  std::vector<Shown> shown;
  const zorka::Game* game = nullptr;

  void keep(const zorka::machine::Machine& machine, bool key_read, bool input) {
    const TextScreen& s = machine.screen;
    if (!shown.empty()) {
      const TextScreen& last = shown.back().screen;
      if (last.generation() == s.generation() && last.cursor_row() == s.cursor_row() &&
          last.cursor_column() == s.cursor_column() && !input) {
        return;  // the frontend would send nothing
      }
    }
    Shown entry{s, Shown::Prompt::none, input};
    // The command prompt: row 21 when exploring, row 20 in a battle.
    const int prompt_row = game->monster.kind != 0 ? 20 : 21;
    if (key_read && s.row_text(prompt_row).find("COMMAND ?") != std::string::npos) {
      entry.prompt = game->monster.kind != 0 ? Shown::Prompt::battle : Shown::Prompt::exploration;
    }
    shown.push_back(std::move(entry));
  }
  void wait(zorka::machine::Machine& machine, WaitFor what) override {
    keep(machine, what == WaitFor::key, what != WaitFor::clock_tick);
    ScriptDriver::wait(machine, what);
  }
  void delay(zorka::machine::Machine& machine, std::int32_t iterations) override {
    keep(machine, false, false);
    ScriptDriver::delay(machine, iterations);
  }
};

std::vector<Shown> screens_of_long_game() {
  const zorka::bench::LongGame& long_game = zorka::bench::long_game();
  zorka::machine::Machine machine;
  machine.clock.seconds = long_game.seed;
  ShowingDriver driver(long_game.keys);
  zorka::GameRun run(machine, driver);
  driver.game = &run.game;
  machine.add_listener([&](std::string_view bytes) {
    if (bytes.find('\a') != std::string_view::npos) driver.keep(machine, false, false);
  });
  run.run();
  return std::move(driver.shown);
}

// Runs in the child, on the pty: shows every screen, then `redraw_at` again
// after a resize, each followed by the marker on `marks` (the pty, through a
// descriptor of its own). The most writes of one frame go to `stats`.
[[noreturn]] void show_in_child(const char* term, const std::vector<Shown>& shown, std::size_t redraw_at, int marks,
                                int stats) {
  setenv("TERM", term, 1);
  int status = 0;
  long most_writes = 0;
  long startup_writes = 0;
  try {
    const auto frame_done = [&](long writes_before) {
      most_writes = std::max(most_writes, stdout_writes - writes_before);
      (void)!::write(marks, kMarker.data(), kMarker.size());
    };
    // Opening the terminal asks it questions first (the keyboard protocol,
    // the width of the ambiguous characters) and waits for their answers:
    // their own writes, before any frame, counted apart.
    const long opening = stdout_writes;
    zorka::terminal::TerminalScreen terminal;
    startup_writes = stdout_writes - opening;
    (void)!::write(marks, kMarker.data(), kMarker.size());
    long before = stdout_writes;
    for (const Shown& s : shown) {
      terminal.show(s.screen);
      frame_done(before);
      before = stdout_writes;
    }
    std::raise(SIGWINCH);
    terminal.show(shown[redraw_at].screen);
    frame_done(before);
    terminal.close(false);
  } catch (...) {
    status = 1;
  }
  const std::string text = std::to_string(most_writes) + " " + std::to_string(startup_writes);
  (void)!::write(stats, text.data(), text.size());
  _exit(status);
}

// Everything the pty carries until the child has gone, split at the markers.
std::vector<long> bytes_per_frame(int master) {
  std::string all;
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) break;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed the pty
    all.append(buffer, static_cast<std::size_t>(n));
  }
  // ZORKA_BENCH_DUMP=PREFIX keeps what each terminal type got in PREFIX.TERM.
  if (const char* dump = std::getenv("ZORKA_BENCH_DUMP"); dump != nullptr) {
    if (FILE* f = std::fopen((std::string(dump) + "." + std::getenv("TERM")).c_str(), "wb"); f != nullptr) {
      std::fwrite(all.data(), 1, all.size(), f);
      std::fclose(f);
    }
  }
  std::vector<long> frames;
  std::size_t from = 0;
  for (std::size_t at = all.find(kMarker); at != std::string::npos; at = all.find(kMarker, from)) {
    frames.push_back(static_cast<long>(at - from));
    from = at + kMarker.size();
  }
  return frames;
}

template <typename T>
T median(std::vector<T> values) {
  if (values.empty()) return T{};
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Stretch {
  std::size_t first;  // the frames first..last, both included
  std::size_t last;
  long bytes = 0;
  long limit = 0;
  bool operator<(const Stretch& other) const { return bytes < other.bytes; }
};

void BM_TerminalBytes(benchmark::State& state, const char* term) {
  zorka::terminal::use_utf8_locale();
  setenv("TERM", term, 1);
  const std::vector<Shown> shown = screens_of_long_game();
  std::optional<zorka::bench::TerminalLimit> terminal_limit;
  try {
    terminal_limit.emplace(term, kLines, kColumns);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());  // no terminfo for this type here
    return;
  }
  zorka::bench::TerminalLimit& limit = *terminal_limit;

  // The fewest bytes for each frame, in the order the child shows them.
  std::vector<long> limits;
  limits.push_back(limit.start(shown.front().screen));
  for (std::size_t i = 1; i < shown.size(); ++i) limits.push_back(limit.next(shown[i].screen));

  // Plain moves and battle rounds: from one prompt to the next of its kind.
  std::vector<Stretch> moves;
  std::vector<Stretch> rounds;
  std::size_t previous = 0;
  bool have_previous = false;
  std::size_t redraw_at = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].prompt == Shown::Prompt::none) continue;
    bool plain = true;  // no key or prompt between the two
    for (std::size_t j = previous + 1; have_previous && j < i; ++j) plain = plain && !shown[j].input;
    const bool same_kind = have_previous && shown[previous].prompt == shown[i].prompt;
    if (same_kind && shown[i].prompt == Shown::Prompt::battle) rounds.push_back({previous + 1, i});
    if (same_kind && plain && shown[i].prompt == Shown::Prompt::exploration) {
      const std::vector<zorka::bench::TermCell> before = limit.cells_of(shown[previous].screen);
      const std::vector<zorka::bench::TermCell> after = limit.cells_of(shown[i].screen);
      const bool alike = std::equal(before.begin(), before.end(), after.begin(),
                                    [](const auto& a, const auto& b) { return a.looks_like(b); });
      if (alike) moves.push_back({previous + 1, i});
    }
    if (shown[i].prompt == Shown::Prompt::exploration) redraw_at = i;
    previous = i;
    have_previous = true;
  }
  if (moves.empty() || rounds.empty()) {
    state.SkipWithError("the long game has no moves or rounds to measure");
    return;
  }
  const long repaint_limit = limit.repaint(shown[redraw_at].screen);

  int stats[2];
  if (pipe(stats) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  winsize size{};
  size.ws_row = kLines;
  size.ws_col = kColumns;
  std::vector<long> frames;
  long most_writes = -1;
  long startup_writes = -1;
  long startup = 0;
  for (auto _ : state) {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    if (child == 0) {
      close(stats[0]);
      show_in_child(term, shown, redraw_at, dup(STDOUT_FILENO), stats[1]);
    }
    frames = bytes_per_frame(master);
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    char text[64] = {};
    if (read(stats[0], text, sizeof text - 1) > 0) {
      char* rest = nullptr;
      most_writes = std::strtol(text, &rest, 10);
      startup_writes = std::strtol(rest, nullptr, 10);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || frames.size() != shown.size() + 2) {
      state.SkipWithError("the terminal child failed");
      return;
    }
    // The terminal's questions at the opening, then one entry per frame.
    startup = frames.front();
    frames.erase(frames.begin());
  }
  close(stats[0]);
  close(stats[1]);

  const auto fill = [&](std::vector<Stretch>& stretches) {
    for (Stretch& s : stretches) {
      for (std::size_t i = s.first; i <= s.last; ++i) {
        s.bytes += frames[i];
        s.limit += limits[i];
      }
    }
    return median(stretches);
  };
  const Stretch move = fill(moves);
  const Stretch round = fill(rounds);
  // The first screen: from the start to the first wait for a key (the title).
  long first = 0;
  long first_limit = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    first += frames[i];
    first_limit += limits[i];
    if (shown[i].input) break;
  }
  const long repaint = frames.back();

  const auto within = [](long bytes, long limit, double factor) {
    return static_cast<double>(bytes) <= factor * static_cast<double>(limit);
  };
  std::string missed;
  if (move.bytes > 55 || !within(move.bytes, move.limit, 1.2)) missed += " move";
  if (!within(first, first_limit, 1.15)) missed += " first";
  if (!within(repaint, repaint_limit, 1.15)) missed += " repaint";
  if (most_writes != 1) missed += " writes";

  state.counters["move"] = static_cast<double>(move.bytes);
  state.counters["move_limit"] = static_cast<double>(move.limit);
  state.counters["first"] = static_cast<double>(first);
  state.counters["first_limit"] = static_cast<double>(first_limit);
  state.counters["repaint"] = static_cast<double>(repaint);
  state.counters["repaint_limit"] = static_cast<double>(repaint_limit);
  state.counters["round"] = static_cast<double>(round.bytes);
  state.counters["round_limit"] = static_cast<double>(round.limit);
  state.counters["writes"] = static_cast<double>(most_writes);
  state.counters["questions"] = static_cast<double>(startup);
  state.counters["q_writes"] = static_cast<double>(startup_writes);
  state.SetLabel(std::string(limit.back_colour_erase() ? "bce" : "no bce") + ", medians of " +
                 std::to_string(moves.size()) + " moves, " + std::to_string(rounds.size()) + " rounds; " +
                 (missed.empty() ? "targets met" : "MISSED:" + missed));
}
BENCHMARK_CAPTURE(BM_TerminalBytes, tmux_256color, "tmux-256color")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TerminalBytes, xterm_256color, "xterm-256color")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
