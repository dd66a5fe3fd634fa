// The signals that ask a run with no terminal to stop (SIGTERM, SIGHUP,
// SIGINT and their kind), taken while a StopSignals lives: instead of ending
// the process there and then, a signal is noted, and the game ends at its
// next wait as a terminal game does, so that its recording gets its last
// line and reaches the disk and the run's exports are not left half made.
// The exit status is then 128 plus the signal's number. Signals that were
// set to be ignored stay ignored; the handlers before are back afterwards.
#pragma once

#include <csignal>
#include <cstdint>
#include <vector>

#include "frontend/headless/script_driver.hpp"

namespace zorka::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stopping signal received, or 0.
  [[nodiscard]] static int received();
  // Throws machine::InputEnded with the signal's exit status once one has
  // been received.
  static void stop_if_received();

 private:
  struct Saved {
    int signal;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
};

// A key-script driver that ends the game at its next wait once a stopping
// signal has arrived.
class StoppableScriptDriver : public headless::ScriptDriver {
 public:
  using headless::ScriptDriver::ScriptDriver;
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    StopSignals::stop_if_received();
    headless::ScriptDriver::wait(machine, what);
  }
  void delay(machine::Machine& machine, std::int32_t iterations) override {
    StopSignals::stop_if_received();
    headless::ScriptDriver::delay(machine, iterations);
  }
};

}  // namespace zorka::app
