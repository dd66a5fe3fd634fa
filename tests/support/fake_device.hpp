// A stand-in for a live device: events arrive at given times on a simulated
// clock, and waiting moves that clock on instead of sleeping. What the
// driver did to it (shows, bells, tones, pointer reports asked for) is kept.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"
#include "support/simulated_input.hpp"

namespace zorka::testing {

class FakeDevice : public live::Device, public SimulatedInput<std::vector<live::Event>> {
 public:
  using Clock = live::Clock;

  explicit FakeDevice(bool releases = true) : releases_(releases) {}

  // The key with this scan code, typing `ch`, pressed `after` the start and,
  // on a device that reports releases, let go of `hold` later.
  void tap(Clock::duration after, int scan, std::uint8_t ch, Clock::duration hold = std::chrono::milliseconds(60)) {
    send(after, {live::Event::key_down(scan), live::Event::character(ch)});
    if (releases_) send(after + hold, {live::Event::key_up(scan)});
  }

  void show(const machine::TextScreen& screen) override { count_show(screen); }
  void bell(const machine::TextScreen& screen) override {
    count_show(screen);
    ++bells;
  }
  void tone(double hz) override { tones.push_back(hz); }
  void wait(std::optional<Clock::time_point> deadline) override {
    if (!has_input() && !deadline && on_idle) on_idle(*this);
    simulate_wait(deadline);
  }
  void poll(std::vector<live::Event>& events) override { take_arrived(events); }
  [[nodiscard]] Clock::time_point now() const override { return simulated_now(); }
  [[nodiscard]] bool reports_releases() const override { return releases_; }
  [[nodiscard]] bool has_mouse() const override { return mouse; }
  void track_mouse(bool on) override { tracking.push_back(on); }

  // Called when the driver would wait for ever: the user's turn to act.
  std::function<void(FakeDevice&)> on_idle;
  std::vector<double> tones;
  bool mouse = false;
  std::vector<bool> tracking;

 private:
  bool releases_;
};

}  // namespace zorka::testing
