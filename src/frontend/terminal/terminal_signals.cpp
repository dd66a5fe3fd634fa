#include "frontend/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zorka::terminal {
namespace {
// Async-signal-safe state shared with the handlers; one watch at a time.
volatile std::sig_atomic_t g_termination = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_stop = 0;
int g_wake_read = -1;
int g_wake_write = -1;
int g_tty_fd = -1;
termios g_saved{};
std::array<char, 256> g_reset{};
volatile std::sig_atomic_t g_reset_size = 0;

// Every signal whose default action ends the process, so that none of them
// leaves the terminal in the game's modes: those sent to end the game (and
// the two that mean a redraw) are noted; the faults are crashes.
constexpr int kNoted[] = {SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                          SIGPIPE,   SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
                          SIGPWR,
#endif
#ifdef SIGSTKFLT
                          SIGSTKFLT,
#endif
#ifdef SIGEMT
                          SIGEMT,
#endif
#ifdef SIGLOST
                          SIGLOST,
#endif
                          SIGWINCH,  SIGCONT, SIGTSTP};
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reports faults from its own handlers; keep them.
constexpr int kCrashes[] = {SIGABRT, SIGTRAP, SIGSYS};
#else
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
#endif
// Handlers in place before, by signal number (real-time signals included).
std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_installed{};

// The real-time signals end the process by default too; all of them are noted.
template <typename Each>
void for_each_noted(Each each) {
  for (const int sig : kNoted) each(sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) each(sig);
#endif
}

void wake() {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(g_wake_write, &byte, 1);
  errno = saved_errno;
}

void on_noted(int sig) {
  if (sig == SIGWINCH) {
    g_resized = 1;
  } else if (sig == SIGCONT) {
    g_continued = 1;
  } else if (sig == SIGTSTP) {
    g_stop = 1;
  } else if (g_termination == 0) {
    g_termination = sig;
  }
  wake();
}

void on_crash(int sig) {
  if (g_tty_fd >= 0) {
    ::tcsetattr(g_tty_fd, TCSAFLUSH, &g_saved);
    [[maybe_unused]] const ssize_t n = ::write(g_tty_fd, g_reset.data(), static_cast<std::size_t>(g_reset_size));
  }
  // The handler is reset to the default by now: the signal, raised again or
  // re-triggered by the faulting instruction, ends the process as usual.
  ::raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  if (sig <= 0 || sig >= NSIG || g_installed[static_cast<std::size_t>(sig)]) return;
  struct sigaction& previous = g_previous[static_cast<std::size_t>(sig)];
  // A signal the caller set to be ignored (nohup, a background job, a
  // file-size limit that is to fail writes instead) stays ignored.
  if (::sigaction(sig, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (::sigaction(sig, &action, nullptr) == 0) g_installed[static_cast<std::size_t>(sig)] = true;
}
}  // namespace

SignalWatch::SignalWatch(int tty_fd, const termios& saved, std::string_view reset) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  for (const int fd : fds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  g_termination = 0;
  g_resized = 0;
  g_continued = 0;
  g_stop = 0;
  g_tty_fd = tty_fd;
  g_saved = saved;
  set_reset(reset);

  for_each_noted([](int sig) { install(sig, on_noted, SA_RESTART); });
  for (const int sig : kCrashes) install(sig, on_crash, SA_RESETHAND);
}

SignalWatch::~SignalWatch() {
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<std::size_t>(sig);
    if (g_installed[i]) ::sigaction(sig, &g_previous[i], nullptr);
    g_installed[i] = false;
  }
  g_tty_fd = -1;
  ::close(g_wake_read);
  ::close(g_wake_write);
  g_wake_read = -1;
  g_wake_write = -1;
}

void SignalWatch::set_reset(std::string_view reset) {
  g_reset_size = 0;  // a crash meanwhile writes nothing rather than half a sequence
  const std::size_t size = std::min(reset.size(), g_reset.size());
  std::memcpy(g_reset.data(), reset.data(), size);
  g_reset_size = static_cast<std::sig_atomic_t>(size);
}

int SignalWatch::wake_fd() const { return g_wake_read; }

void SignalWatch::drain() {
  char buffer[64];
  while (::read(g_wake_read, buffer, sizeof buffer) > 0) {
  }
}

int SignalWatch::termination() const { return g_termination; }

bool SignalWatch::take_resize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

bool SignalWatch::take_continue() {
  if (g_continued == 0) return false;
  g_continued = 0;
  return true;
}

bool SignalWatch::take_stop() {
  if (g_stop == 0) return false;
  g_stop = 0;
  return true;
}

void SignalWatch::stop_now() {
  // With the default action for a moment, SIGTSTP stops the process; the
  // noting handler is back as soon as SIGCONT has let it go on.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction noting {};
  if (::sigaction(SIGTSTP, &stop, &noting) != 0) return;
  sigset_t just_stop;
  sigemptyset(&just_stop);
  sigaddset(&just_stop, SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &just_stop, &before);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &noting, nullptr);
}

}  // namespace zorka::terminal
