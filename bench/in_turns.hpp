// Two things timed in turns, one after the other in every iteration, so that
// both see the same load on a shared machine and their ratio holds even
// when the load changes during the run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace zorka::bench {

inline double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times `measured` and `baseline` in turns; the iteration's time is the
// measured one's. Counters NAME_ms and BASE_ms (medians) and times_BASE.
template <class Measured, class Baseline>
void in_turns(benchmark::State& state, const std::string& name, Measured measured, const std::string& base,
              Baseline baseline) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> measured_s;
  std::vector<double> baseline_s;
  for (auto _ : state) {
    const auto start = Clock::now();
    measured();
    const auto middle = Clock::now();
    baseline();
    const auto end = Clock::now();
    measured_s.push_back(std::chrono::duration<double>(middle - start).count());
    baseline_s.push_back(std::chrono::duration<double>(end - middle).count());
    state.SetIterationTime(measured_s.back());
  }
  const double measured_ms = median_of(measured_s) * 1e3;
  const double baseline_ms = median_of(baseline_s) * 1e3;
  state.counters[name + "_ms"] = measured_ms;
  state.counters[base + "_ms"] = baseline_ms;
  state.counters["times_" + base] = baseline_ms > 0 ? measured_ms / baseline_ms : 0;
}

}  // namespace zorka::bench
