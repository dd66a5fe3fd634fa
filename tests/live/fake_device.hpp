// A stand-in for a live device: events arrive at given times on a simulated
// clock, and waiting moves that clock on instead of sleeping. What the
// driver did to it (shows, bells, tones, pointer reports asked for) is kept.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/live/device.hpp"
#include "machine/machine.hpp"

namespace zorka::testing {

class FakeDevice : public live::Device {
 public:
  using Clock = live::Clock;

  explicit FakeDevice(bool releases = true) : releases_(releases) {}

  // Events the user causes `after` the start.
  void send(Clock::duration after, std::vector<live::Event> events) {
    input_.emplace_back(start_ + after, std::move(events));
    std::stable_sort(input_.begin(), input_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // The key with this scan code, typing `ch`, pressed `after` the start and,
  // on a device that reports releases, let go of `hold` later.
  void tap(Clock::duration after, int scan, std::uint8_t ch, Clock::duration hold = std::chrono::milliseconds(60)) {
    send(after, {live::Event::key_down(scan), live::Event::character(ch)});
    if (releases_) send(after + hold, {live::Event::key_up(scan)});
  }

  void show(const machine::TextScreen& screen) override {
    ++shows;
    shown_generation = screen.generation();
  }
  void bell(const machine::TextScreen& screen) override {
    show(screen);
    ++bells;
  }
  void tone(double hz) override { tones.push_back(hz); }
  void wait(std::optional<Clock::time_point> deadline) override {
    ++waits;
    if (input_.empty() && !deadline && on_idle) on_idle(*this);
    if (!input_.empty() && (!deadline || input_.front().first <= *deadline)) {
      now_ = std::max(now_, input_.front().first);
      return;
    }
    if (!deadline) throw machine::InputEnded{99};  // would wait for ever
    now_ = std::max(now_, *deadline);
  }
  void poll(std::vector<live::Event>& events) override {
    while (!input_.empty() && input_.front().first <= now_) {
      events.insert(events.end(), input_.front().second.begin(), input_.front().second.end());
      input_.pop_front();
    }
  }
  [[nodiscard]] Clock::time_point now() const override { return now_; }
  [[nodiscard]] bool reports_releases() const override { return releases_; }
  [[nodiscard]] bool has_mouse() const override { return mouse; }
  void track_mouse(bool on) override { tracking.push_back(on); }

  [[nodiscard]] Clock::duration elapsed() const { return now_ - start_; }

  // Called when the driver would wait for ever: the user's turn to act.
  std::function<void(FakeDevice&)> on_idle;
  int shows = 0;
  int bells = 0;
  int waits = 0;
  std::uint64_t shown_generation = 0;
  std::vector<double> tones;
  bool mouse = false;
  std::vector<bool> tracking;

 private:
  bool releases_;
  Clock::time_point start_ = Clock::time_point{} + std::chrono::hours(1);
  Clock::time_point now_ = start_;
  std::deque<std::pair<Clock::time_point, std::vector<live::Event>>> input_;
};

}  // namespace zorka::testing
