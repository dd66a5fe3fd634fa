// Signals while the window is open: SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGUSR1, SIGUSR2 and SIGALRM end the game as they end it in the terminal
// (status 128 + the signal, the recording closed in the ordinary way), never
// by their default action.
//
// The signals are blocked in the thread that opens the window before SDL
// starts any thread of its own, so every thread inherits the block, and one
// thread of ours takes them with sigwait() and wakes the window's event
// wait with an SDL event: nothing runs inside a signal handler. A signal
// that was set to be ignored when the window opened stays ignored. The mask
// and the thread are put back as the watch ends.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace zorka::window {

class SignalWatch {
 public:
  // `event_type` is the SDL event pushed when a signal arrives.
  explicit SignalWatch(std::uint32_t event_type);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The terminating signal received, or 0.
  [[nodiscard]] int termination() const { return received_.load(); }
  // Readable once a signal has come (besides the SDL event), for a wait on
  // descriptors; -1 if no pipe could be made.
  [[nodiscard]] int wake_fd() const { return wake_[0]; }

 private:
  void watch();

  sigset_t watched_{};
  sigset_t saved_mask_{};
  std::uint32_t event_type_;
  int wake_signal_ = 0;
  int wake_[2] = {-1, -1};  // a watched signal, to wake the thread at the end
  std::atomic<int> received_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace zorka::window
