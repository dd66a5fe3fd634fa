// A device with no user and nothing to show: its clock is virtual and jumps
// to each deadline, so waiting takes no real time. The headless frontend
// runs on it, and devices that only record what they are shown build on it.
#pragma once

#include <algorithm>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::live {

class VirtualDevice : public Device {
 public:
  void show(const machine::TextScreen& /*screen*/) override {}
  void bell(const machine::TextScreen& screen) override { show(screen); }
  // No input ever comes: a wait with no deadline would last for ever, so
  // it counts as the user having gone.
  void wait(std::optional<Clock::time_point> deadline) override {
    if (!deadline) throw machine::InputEnded{kExitHangUp};
    now_ = std::max(now_, *deadline);
  }
  void poll(std::vector<Event>& /*events*/) override {}
  [[nodiscard]] Clock::time_point now() const override { return now_; }
  [[nodiscard]] bool reports_releases() const override { return true; }

 private:
  Clock::time_point now_{};
};

}  // namespace zorka::live
