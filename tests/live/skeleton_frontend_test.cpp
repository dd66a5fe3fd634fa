// The skeleton frontend of docs/HACKING.md plays: a player who reads its
// standard output and types on its standard input enters the abilities at
// the title, and the end of that input ends the game as a hang-up.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/run_game.hpp"
#include "frontend/lines/lines_frontend.hpp"
#include "frontend/live/live_driver.hpp"
#include "platform/library.hpp"

namespace {

// Standard input and output through pipes for one scope; `player` runs
// beside the game with the other ends: what the game shows, what it types.
class PipedStdio {
 public:
  PipedStdio() {
    EXPECT_EQ(::pipe(in_), 0);
    EXPECT_EQ(::pipe(out_), 0);
    std::fflush(stdout);
    saved_in_ = ::dup(STDIN_FILENO);
    saved_out_ = ::dup(STDOUT_FILENO);
    ::dup2(in_[0], STDIN_FILENO);
    ::dup2(out_[1], STDOUT_FILENO);
    ::close(in_[0]);
    ::close(out_[1]);
  }
  PipedStdio(const PipedStdio&) = delete;
  PipedStdio& operator=(const PipedStdio&) = delete;
  ~PipedStdio() { finish(); }

  // Gives standard input and output back and waits for the player; the
  // number of steps it took.
  std::size_t finish() {
    if (saved_out_ >= 0) {
      std::fflush(stdout);
      ::dup2(saved_in_, STDIN_FILENO);
      ::dup2(saved_out_, STDOUT_FILENO);  // the player now reads the end of the output
      ::close(saved_in_);
      ::close(saved_out_);
      saved_out_ = -1;
      if (player_.joinable()) player_.join();
      ::close(out_[0]);
    }
    return steps_taken_;
  }

  // Each step: once the output shows its text and then rests (the game
  // waits for a key: pauses and its counting loops show the screen again),
  // its key is typed. After the last, the input ends.
  void play(std::vector<std::pair<std::string, char>> steps) {
    player_ = std::thread([this, steps = std::move(steps)] {
      std::string shown;
      std::size_t step = 0;
      std::size_t seen = 0;  // the output before the last key no longer counts
      bool typing = true;
      const auto stop_typing = [&] {
        if (typing) ::close(in_[1]);  // the end of input ends the game
        typing = false;
      };
      int rests = 0;  // in a row: after ten seconds the player gives up
      char buffer[4096];
      for (;;) {
        pollfd out{out_[0], POLLIN, 0};
        if (::poll(&out, 1, 200) == 0) {
          if (typing && shown.find(steps[step].first, seen) != std::string::npos) {
            seen = shown.size();
            if (::write(in_[1], &steps[step].second, 1) == 1) ++step;
            if (step == steps.size()) stop_typing();
          }
          if (++rests == 50) stop_typing();
          continue;
        }
        rests = 0;
        const ssize_t n = ::read(out_[0], buffer, sizeof buffer);
        if (n <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(n));
      }
      stop_typing();
      steps_taken_ = step;
    });
  }

 private:
  std::size_t steps_taken_ = 0;
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  int saved_in_ = -1;
  int saved_out_ = -1;
  std::thread player_;
};

TEST(SkeletonFrontend, APlayerEntersTheAbilitiesAndTheEndOfInputHangsUp) {
  zorka::machine::Machine machine;
  int status = 0;
  PipedStdio stdio;
  stdio.play({{"知力", '4'}, {"体力", '5'}, {"時の運", '4'}});
  {
    auto frontend = zorka::lines::open_lines();
    zorka::live::LiveDriver driver(machine, frontend->device(), 7, zorka::live::StartTime{});
    status = zorka::run_game(machine, driver);
  }
  EXPECT_EQ(stdio.finish(), 3U);
  EXPECT_EQ(status, zorka::kExitHangUp);
  // The digits stand behind their labels, and the game ended at the prompt after them.
  EXPECT_EQ(machine.screen.row_text(10).substr(16), "知力　4");
  EXPECT_EQ(machine.screen.row_text(11).substr(16), "体力　5");
  EXPECT_EQ(machine.screen.row_text(12).substr(16), "時の運4");
}

}  // namespace
