// A stand-in for the terminal: the bytes it sends arrive at given times on a
// simulated clock, and waiting moves that clock on instead of sleeping.
#pragma once

#include <string>
#include <vector>

#include "frontend/terminal/presenter.hpp"
#include "machine/machine.hpp"
#include "support/simulated_input.hpp"

namespace zorka::testing {

class FakePresenter : public terminal::Presenter, public SimulatedInput<std::string> {
 public:
  using Clock = terminal::Presenter::Clock;

  void show(const machine::TextScreen& screen) override { count_show(screen); }
  void bell(const machine::TextScreen& screen) override {
    count_show(screen);
    ++bells;
  }
  Wake wait(std::optional<Clock::time_point> deadline) override {
    return simulate_wait(deadline) ? Wake::input : Wake::deadline;
  }
  std::string read_input() override {
    std::string out;
    take_arrived(out);
    return out;
  }
  [[nodiscard]] Clock::time_point now() const override { return simulated_now(); }

  [[nodiscard]] bool mouse_available() const override { return mouse; }
  void set_mouse_tracking(bool on) override { tracking.push_back(on); }
  [[nodiscard]] terminal::ViewLayout view() const override { return layout; }
  [[nodiscard]] bool keyboard_protocol() const override { return protocol; }
  bool confirm_power_off() override {
    ++power_off_asks;
    return power_off_answer;
  }

  bool mouse = false;          // the terminal can report the mouse
  std::vector<bool> tracking;  // each switch of mouse reporting asked for
  bool protocol = false;       // keys come with repeats and releases
  int power_off_asks = 0;
  bool power_off_answer = false;
  terminal::ViewLayout layout = terminal::layout_view(machine::kRows, machine::kColumns, false);
};

}  // namespace zorka::testing
