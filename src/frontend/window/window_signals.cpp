/*
 * Blocks the watched signals in the constructing thread, then starts a thread that takes them one
 * at a time. The first to arrive is stored before the pipe and the SDL event announce it, so a
 * woken reader already finds its number. The destructor sets the stop flag before it sends the
 * wake-up signal, or the thread would take that signal for a real one.
 */
#include "frontend/window/window_signals.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "frontend/window/sdl_library.hpp"

namespace zorka::window {
namespace {

constexpr int kWatched[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

bool ignored(int signal) {
  struct sigaction now {};
  return ::sigaction(signal, nullptr, &now) == 0 &&
         now.sa_handler == SIG_IGN;  // NOLINT(cppcoreguidelines-pro-type-union-access)
}

}  // namespace

SignalWatch::SignalWatch(std::uint32_t event_type) : event_type_(event_type) {
  if (::pipe(wake_) == 0) {
    for (const int fd : wake_) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  } else {
    wake_[0] = wake_[1] = -1;
  }
  sigemptyset(&watched_);
  for (const int signal : kWatched) {
    if (!ignored(signal)) sigaddset(&watched_, signal);
  }
  ::pthread_sigmask(SIG_BLOCK, &watched_, &saved_mask_);
  // One blocked signal is enough to get the thread out of sigwait(). If all were ignored, this
  // stays 0 and no thread starts.
  for (const int signal : kWatched) {
    if (sigismember(&watched_, signal) == 1) {
      wake_signal_ = signal;
      break;
    }
  }
  if (wake_signal_ != 0) thread_ = std::thread([this] { watch(); });
}

SignalWatch::~SignalWatch() {
  if (thread_.joinable()) {
    stopping_ = true;
    // A watched signal sent to the thread itself wakes it; it sees that the
    // watch is over.
    ::pthread_kill(thread_.native_handle(), wake_signal_);
    thread_.join();
  }
  // Closed only after the join, since the thread may still be writing to the pipe.
  for (const int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
  ::pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

void SignalWatch::watch() {
  for (;;) {
    int signal = 0;
    if (::sigwait(&watched_, &signal) != 0) continue;
    if (stopping_) return;
    int expected = 0;
    if (!received_.compare_exchange_strong(expected, signal)) continue;  // the first one decides
    if (wake_[1] >= 0) (void)!::write(wake_[1], "!", 1);
    SDL_Event event{};
    event.type = event_type_;
    sdl().PushEvent(&event);
  }
}

}  // namespace zorka::window
