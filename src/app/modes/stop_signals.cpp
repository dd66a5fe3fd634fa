/*
 * Keeps the first stopping signal in one process-wide atomic, which a waiting game polls and turns
 * into an exception. The handlers it replaces are put back by the destructor.
 */
#include "app/modes/stop_signals.hpp"

#include <atomic>

#include "machine/exit_status.hpp"
#include "machine/machine.hpp"

namespace zorka::app {
namespace {

std::atomic<int> g_received{0};
// A signal handler may only touch atomics that are lock-free.
static_assert(std::atomic<int>::is_always_lock_free);

void note_signal(int sig) {
  int none = 0;
  // Succeeds only while the value is 0, so a later signal cannot change the exit status.
  g_received.compare_exchange_strong(none, sig);
}

}  // namespace

StopSignals::StopSignals() {
  g_received = 0;
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
    struct sigaction previous {};
    if (::sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(sig, &action, nullptr) == 0) saved_.push_back({sig, previous});
  }
}

StopSignals::~StopSignals() {
  for (const Saved& saved : saved_) ::sigaction(saved.signal, &saved.action, nullptr);
}

int StopSignals::received() { return g_received.load(); }

void StopSignals::stop_if_received() {
  if (const int sig = received(); sig != 0) throw machine::InputEnded{exit_after_signal(sig)};
}

}  // namespace zorka::app
