// What the fake terminal and the fake device share: input that arrives at
// given times on a simulated clock, waiting that moves that clock on instead
// of sleeping, and a count of what was shown.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

#include "machine/machine.hpp"

namespace zorka::testing {

// `Batch` is what arrives at one moment: the bytes a terminal sends, the
// events a device reports. It must have insert(end, begin, end).
template <class Batch>
class SimulatedInput {
 public:
  using Clock = std::chrono::steady_clock;

  // Input that arrives `after` the start; batches at the same moment keep
  // the order they were sent in.
  void send(Clock::duration after, Batch batch) {
    input_.emplace_back(start_ + after, std::move(batch));
    std::stable_sort(input_.begin(), input_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  [[nodiscard]] Clock::duration elapsed() const { return now_ - start_; }

  int shows = 0;
  int bells = 0;
  int waits = 0;
  std::uint64_t shown_generation = 0;

 protected:
  [[nodiscard]] bool has_input() const { return !input_.empty(); }
  [[nodiscard]] Clock::time_point simulated_now() const { return now_; }

  void count_show(const machine::TextScreen& screen) {
    ++shows;
    shown_generation = screen.generation();
  }

  // Moves the clock on to the next input, or to the deadline when that comes
  // first; true when input arrived. Waiting for ever ends the game instead.
  bool simulate_wait(std::optional<Clock::time_point> deadline) {
    ++waits;
    if (!input_.empty() && (!deadline || input_.front().first <= *deadline)) {
      now_ = std::max(now_, input_.front().first);
      return true;
    }
    if (!deadline) throw machine::InputEnded{99};  // would wait for ever
    now_ = std::max(now_, *deadline);
    return false;
  }

  // Appends all the input that has arrived by now.
  void take_arrived(Batch& out) {
    while (!input_.empty() && input_.front().first <= now_) {
      out.insert(out.end(), input_.front().second.begin(), input_.front().second.end());
      input_.pop_front();
    }
  }

 private:
  Clock::time_point start_ = Clock::time_point{} + std::chrono::hours(1);
  Clock::time_point now_ = start_;
  std::deque<std::pair<Clock::time_point, Batch>> input_;
};

}  // namespace zorka::testing
