// --mute: a device as it is, but with no bell and no buzzer sound. A bell
// still brings the screen to the user, as it does with sound.
#pragma once

#include <functional>
#include <utility>

#include "frontend/live/device.hpp"

namespace zorka::app {

class MutedDevice : public live::Device {
 public:
  explicit MutedDevice(live::Device& device) : device_(device) {}

  void show(const machine::TextScreen& screen) override { device_.show(screen); }
  void bell(const machine::TextScreen& screen) override { device_.show(screen); }
  void tone(double /*hz*/) override {}
  void wait(std::optional<live::Clock::time_point> deadline) override { device_.wait(deadline); }
  void poll(std::vector<live::Event>& events) override { device_.poll(events); }
  [[nodiscard]] live::Clock::time_point now() const override { return device_.now(); }
  [[nodiscard]] bool reports_releases() const override { return device_.reports_releases(); }
  [[nodiscard]] bool has_mouse() const override { return device_.has_mouse(); }
  void on_hidden_events(std::function<void(const live::Event&)> hook) override {
    device_.on_hidden_events(std::move(hook));
  }
  void track_mouse(bool on) override { device_.track_mouse(on); }

 private:
  live::Device& device_;
};

}  // namespace zorka::app
