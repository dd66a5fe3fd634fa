// What the terminal frontend sends to the terminal: bytes per exploration
// turn, per battle round and for a full redraw.
//
// The long game is played headless once, keeping a copy of the screen at
// every moment the terminal frontend brings it to the terminal (each wait,
// each pause of the counting loops, each bell). A child process on a
// pseudo-terminal of 80 x 25 opens the real TerminalScreen (ncursesw) and
// shows those screens in order; the parent reads the pty and counts the
// bytes each stretch of the game sent. A full redraw is what a resize
// costs: the whole screen painted again.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/terminal/terminal_screen.hpp"
#include "long_game.hpp"

namespace {

using zorka::machine::TextScreen;
using zorka::machine::WaitFor;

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
  zorka::platform::Library lib(machine, driver);
  zorka::Game game(lib);
  driver.game = &game;
  machine.add_listener([&](std::string_view bytes) {
    if (bytes.find('\a') != std::string_view::npos) driver.keep(machine, false, false);
  });
  try {
    game.run();
  } catch (const zorka::machine::InputEnded&) {
  }
  return std::move(driver.shown);
}

// A stretch of the game: the screens shown from `first` to `last`, both included.
struct Stretch {
  std::size_t first;
  std::size_t last;
};

// Runs in the child, on the pty: shows the stretches one after the other,
// told when to go on by the parent. Before stretch k it reads one byte from
// `go`, after it writes one byte to `done`.
[[noreturn]] void show_in_child(const std::vector<Shown>& shown, const std::vector<Stretch>& stretches,
                                std::size_t redraw_at, int go, int done) {
  setenv("TERM", "xterm-256color", 1);
  int status = 0;
  try {
    zorka::terminal::TerminalScreen terminal;
    char byte = 0;
    // The first screen, which also carries the start-up sequences.
    terminal.show(shown[stretches.front().first].screen);
    (void)!write(done, "s", 1);
    for (const Stretch& stretch : stretches) {
      if (read(go, &byte, 1) != 1) break;
      for (std::size_t i = stretch.first; i <= stretch.last; ++i) terminal.show(shown[i].screen);
      (void)!write(done, "d", 1);
    }
    // A full redraw: the window changes size, the screen is painted anew.
    if (read(go, &byte, 1) == 1) {
      terminal.show(shown[redraw_at].screen);
      std::raise(SIGWINCH);
      terminal.show(shown[redraw_at].screen);
      (void)!write(done, "d", 1);
    }
    terminal.close(false);
  } catch (...) {
    status = 1;
  }
  _exit(status);
}

// Bytes that arrive on the pty until the child reports the stretch done.
long count_until_done(int master, int done) {
  long bytes = 0;
  bool finished = false;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {done, POLLIN, 0}};
    // Once done, what is left in the pty is read without waiting long.
    if (poll(fds, 2, finished ? 20 : 5000) <= 0) break;
    if ((fds[0].revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes += n;
    } else if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
      break;
    }
    if (!finished && (fds[1].revents & POLLIN) != 0) {
      char byte = 0;
      if (read(done, &byte, 1) != 1) break;
      finished = true;
    }
  }
  return bytes;
}

long median(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TerminalBytes(benchmark::State& state) {
  const std::vector<Shown> shown = screens_of_long_game();
  // Exploration turns with nothing on the way (a step to an empty square,
  // a wall bumped), and battle rounds (with their return-key prompt): from
  // one prompt to the next of its kind.
  std::vector<Stretch> stretches;
  std::vector<Shown::Prompt> kinds;
  std::size_t previous = 0;
  bool have_previous = false;
  std::size_t redraw_at = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].prompt == Shown::Prompt::none) continue;
    bool plain = true;  // no key or prompt between the two
    for (std::size_t j = previous + 1; have_previous && j < i; ++j) plain = plain && !shown[j].input;
    const bool same_kind = have_previous && shown[previous].prompt == shown[i].prompt;
    if (same_kind && (plain || shown[i].prompt == Shown::Prompt::battle)) {
      stretches.push_back({previous + 1, i});
      kinds.push_back(shown[i].prompt);
    }
    if (shown[i].prompt == Shown::Prompt::exploration) redraw_at = i;
    previous = i;
    have_previous = true;
  }
  if (stretches.empty()) {
    state.SkipWithError("the long game has no turns to measure");
    return;
  }

  int go[2];
  int done[2];
  if (pipe(go) != 0 || pipe(done) != 0) {
    state.SkipWithError("no pipes");
    return;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  if (child == 0) {
    close(go[1]);
    close(done[0]);
    // The first stretch also shows where the game starts from.
    std::vector<Stretch> all = stretches;
    all.insert(all.begin(), Stretch{stretches.front().first - 1, stretches.front().first - 1});
    show_in_child(shown, all, redraw_at, go[0], done[1]);
  }
  close(go[0]);
  close(done[1]);

  std::vector<long> turn_bytes;
  std::vector<long> round_bytes;
  long first_screen = 0;
  long full_redraw = 0;
  for (auto _ : state) {
    first_screen = count_until_done(master, done[0]);  // start-up and the first screen
    (void)!write(go[1], "g", 1);
    (void)count_until_done(master, done[0]);  // the screen before the first stretch
    for (std::size_t k = 0; k < stretches.size(); ++k) {
      (void)!write(go[1], "g", 1);
      const long bytes = count_until_done(master, done[0]);
      (kinds[k] == Shown::Prompt::exploration ? turn_bytes : round_bytes).push_back(bytes);
    }
    (void)!write(go[1], "g", 1);
    full_redraw = count_until_done(master, done[0]);
  }
  close(go[1]);
  int status = 0;
  // Drain until the child has gone, so it never blocks on a full pty.
  while (waitpid(child, &status, WNOHANG) == 0) (void)count_until_done(master, done[0]);
  close(master);
  close(done[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the terminal child failed");

  state.counters["explore_turn_bytes"] = static_cast<double>(median(turn_bytes));
  state.counters["battle_round_bytes"] = static_cast<double>(median(round_bytes));
  state.counters["full_redraw_bytes"] = static_cast<double>(full_redraw);
  state.counters["first_screen_bytes"] = static_cast<double>(first_screen);
  state.SetLabel("medians of " + std::to_string(turn_bytes.size()) + " turns, " + std::to_string(round_bytes.size()) +
                 " rounds");
}
BENCHMARK(BM_TerminalBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
