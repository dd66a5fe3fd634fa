// The real terminal screen on a pseudo-terminal: once mouse reporting is
// switched on, every way of restoring the terminal switches it off again.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "frontend/terminal/mouse_tracking.hpp"
#include "frontend/terminal/terminal_screen.hpp"

namespace {
using zorka::terminal::kMouseTrackingOff;
using zorka::terminal::kMouseTrackingOn;
using zorka::terminal::TerminalScreen;

struct PtyRun {
  std::string output;  // all the child wrote to its terminal
  int status = 0;
};

// Runs `body` in a child whose standard input and output are a fresh
// 80 x 25 pseudo-terminal of type xterm.
PtyRun on_pty(const std::function<void(TerminalScreen&)>& body) {
  PtyRun run;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return run;
  const winsize size{25, 80, 0, 0};
  const std::string slave_name = ::ptsname(master);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    if (slave < 0) std::_Exit(90);
    ::ioctl(slave, TIOCSWINSZ, &size);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::setenv("TERM", "xterm", 1);
    try {
      TerminalScreen screen;
      body(screen);
    } catch (...) {
      std::_Exit(91);
    }
    std::_Exit(0);
  }
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 5000) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed its side
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::waitpid(child, &run.status, 0);
  ::close(master);
  return run;
}

// True when the output switches mouse reporting on and later off.
bool switched_on_then_off(const std::string& output) {
  const std::size_t on = output.find(kMouseTrackingOn);
  return on != std::string::npos && output.find(kMouseTrackingOff, on) != std::string::npos;
}
}  // namespace

TEST(TerminalScreenMouse, ReportsGoOffWhenTheTerminalIsRestored) {
  const PtyRun closed = on_pty([](TerminalScreen& screen) {
    if (!screen.mouse_available()) std::_Exit(92);
    screen.set_mouse_tracking(true);
    screen.close(false);
  });
  ASSERT_TRUE(WIFEXITED(closed.status) && WEXITSTATUS(closed.status) == 0) << closed.status;
  EXPECT_TRUE(switched_on_then_off(closed.output));

  const PtyRun never = on_pty([](TerminalScreen& screen) { screen.close(false); });
  EXPECT_EQ(never.output.find("\x1b[?1000"), std::string::npos) << "no reports unless asked for";
}

TEST(TerminalScreenMouse, ReportsGoOffOnACrash) {
  const PtyRun crashed = on_pty([](TerminalScreen& screen) {
    screen.set_mouse_tracking(true);
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(crashed.status) && WTERMSIG(crashed.status) == SIGABRT) << crashed.status;
  EXPECT_TRUE(switched_on_then_off(crashed.output));
}
