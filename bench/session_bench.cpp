// Steps per second of a session: a long walk through the mazes by a simple
// player (random steps, attacks in a fight, every prompt answered), a new
// game whenever one ends. The goal is 2,000,000 steps per second on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "session/session.hpp"

namespace {

namespace zs = zorka::session;

// The walker's keys: it never looks at the screen, only at the summary.
class Walker {
 public:
  std::uint8_t next(const zs::Session& game) {
    if (game.waiting() == zs::Wait::prompt) return (prompts_++ & 1) != 0 ? '\r' : ' ';
    switch (game.phase()) {
      case zs::Phase::title: return "445"[digits_++ % 3];  // abilities that sum to 13
      case zs::Phase::battle: return '1';
      default: break;
    }
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // A step, or yes to whatever the maze offers.
    return "8246Y"[(state_ >> 8) % 5];
  }

 private:
  std::uint32_t state_ = 2463534242U;
  unsigned prompts_ = 0;
  unsigned digits_ = 0;
};

void walk(benchmark::State& state, bool look) {
  Walker walker;
  std::uint8_t seed = 0;
  auto game = std::make_unique<zs::Session>(zs::Options{.seed = seed, .language = zs::Language::ja, .record_path = {}});
  std::uint64_t steps = 0;
  std::uint64_t games = 1;
  std::uint64_t seen = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      if (game->ended()) {
        game =
            std::make_unique<zs::Session>(zs::Options{.seed = ++seed, .language = zs::Language::ja, .record_path = {}});
        ++games;
      }
      game->step(walker.next(*game));
      if (look) seen += game->cells()[0] + static_cast<std::uint64_t>(game->cursor().column) + game->bells();
      ++steps;
    }
  }
  benchmark::DoNotOptimize(seen);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["goal_steps_per_s"] = 2e6;
  state.counters["steps_per_game"] = static_cast<double>(steps) / static_cast<double>(games);
}

// The step alone: the screen is worked out only when it is looked at.
void BM_SessionLongWalk(benchmark::State& state) { walk(state, false); }
BENCHMARK(BM_SessionLongWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each step followed by a look at the cells, the cursor and the bells, as the
// Python module's observation does.
void BM_SessionLongWalkLooking(benchmark::State& state) { walk(state, true); }
BENCHMARK(BM_SessionLongWalkLooking)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// How uneven the steps are: each step of the walk timed alone, and the
// slowest of 15 drawn at random, which is what a vector of 15 games waits
// for at every step.
void BM_SessionStepTimes(benchmark::State& state) {
  Walker walker;
  std::uint8_t seed = 0;
  auto game = std::make_unique<zs::Session>(zs::Options{.seed = seed, .language = zs::Language::ja, .record_path = {}});
  std::vector<double> ns;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (game->ended()) {
        game =
            std::make_unique<zs::Session>(zs::Options{.seed = ++seed, .language = zs::Language::ja, .record_path = {}});
      }
      game->step(walker.next(*game));
      benchmark::DoNotOptimize(game->cells());
      ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
  }
  double total = 0;
  for (const double t : ns) total += t;
  std::vector<double> sorted = ns;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&sorted](double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
  };
  double slowest = 0;
  std::uint32_t draw = 12345;
  constexpr int kDraws = 20000;
  for (int k = 0; k < kDraws; ++k) {
    double most = 0;
    for (int j = 0; j < 15; ++j) {
      draw = draw * 1664525U + 1013904223U;
      most = std::max(most, ns[draw % ns.size()]);
    }
    slowest += most;
  }
  state.counters["mean_ns"] = total / static_cast<double>(ns.size());
  state.counters["median_ns"] = at(0.5);
  state.counters["p90_ns"] = at(0.9);
  state.counters["p99_ns"] = at(0.99);
  state.counters["slowest_of_15_ns"] = slowest / kDraws;
}
BENCHMARK(BM_SessionStepTimes)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
