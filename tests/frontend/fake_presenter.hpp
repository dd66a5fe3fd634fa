// A stand-in for the terminal: input arrives at given times on a simulated
// clock, and waiting moves that clock on instead of sleeping.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "frontend/terminal/presenter.hpp"
#include "machine/machine.hpp"

namespace zorka::testing {

class FakePresenter : public terminal::Presenter {
 public:
  // Bytes the terminal sends `after` the start.
  void send(Clock::duration after, std::string bytes) { input_.emplace_back(start_ + after, std::move(bytes)); }

  void show(const machine::TextScreen& screen) override {
    ++shows;
    shown_generation = screen.generation();
  }
  void bell(const machine::TextScreen& screen) override {
    show(screen);
    ++bells;
  }
  Wake wait(std::optional<Clock::time_point> deadline) override {
    ++waits;
    if (!input_.empty() && (!deadline || input_.front().first <= *deadline)) {
      now_ = std::max(now_, input_.front().first);
      return Wake::input;
    }
    if (!deadline) throw machine::InputEnded{99};  // would wait for ever
    now_ = std::max(now_, *deadline);
    return Wake::deadline;
  }
  std::string read_input() override {
    std::string out;
    while (!input_.empty() && input_.front().first <= now_) {
      out += input_.front().second;
      input_.pop_front();
    }
    return out;
  }
  [[nodiscard]] Clock::time_point now() const override { return now_; }

  [[nodiscard]] bool mouse_available() const override { return mouse; }
  void set_mouse_tracking(bool on) override { tracking.push_back(on); }
  [[nodiscard]] terminal::ViewLayout view() const override { return layout; }
  [[nodiscard]] bool keyboard_protocol() const override { return protocol; }
  bool confirm_power_off() override {
    ++power_off_asks;
    return power_off_answer;
  }

  [[nodiscard]] Clock::duration elapsed() const { return now_ - start_; }

  int shows = 0;
  int bells = 0;
  int waits = 0;
  std::uint64_t shown_generation = 0;
  bool mouse = false;          // the terminal can report the mouse
  std::vector<bool> tracking;  // each switch of mouse reporting asked for
  bool protocol = false;       // keys come with repeats and releases
  int power_off_asks = 0;
  bool power_off_answer = false;
  terminal::ViewLayout layout = terminal::layout_view(machine::kRows, machine::kColumns, false);

 private:
  Clock::time_point start_ = Clock::time_point{} + std::chrono::hours(1);
  Clock::time_point now_ = start_;
  std::deque<std::pair<Clock::time_point, std::string>> input_;
};

}  // namespace zorka::testing
