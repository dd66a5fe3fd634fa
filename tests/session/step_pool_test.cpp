// The pool that steps a vector of games: every task of every batch runs
// exactly once, whatever the number of threads, whether the batch runs at
// once or is started and waited for apart; a task's exception comes out of
// run() or wait() without stopping the pool.
#include "step_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zorka::python {
namespace {

struct PoolCase {
  std::size_t tasks;
  std::size_t threads;
};

class StepPoolRuns : public ::testing::TestWithParam<PoolCase> {};

TEST_P(StepPoolRuns, EveryTaskOfEveryBatchOnce) {
  const PoolCase c = GetParam();
  StepPool pool(c.tasks, c.threads);
  // One counter per task, each on a line of its own, bumped with a check
  // that the task is not running twice at once.
  struct alignas(64) Count {
    std::atomic<int> runs{0};
    std::atomic<int> running{0};
  };
  std::vector<Count> counts(c.tasks);
  constexpr int kBatches = 3000;
  std::atomic<int> overlaps{0};
  const std::function<void(std::size_t)> task = [&](std::size_t i) {
    if (counts[i].running.fetch_add(1) != 0) ++overlaps;
    counts[i].runs.fetch_add(1);
    counts[i].running.fetch_sub(1);
  };
  for (int batch = 0; batch < kBatches; ++batch) {
    // Batches run at once and batches started and waited for apart, mixed.
    if (batch % 3 == 2) {
      pool.start(task);
      pool.wait();
    } else {
      pool.run(task);
    }
    // All done when run() or wait() returns: nothing of this batch is still running.
    for (std::size_t i = 0; i < c.tasks; ++i) ASSERT_EQ(counts[i].runs.load(), batch + 1) << "task " << i;
  }
  EXPECT_EQ(overlaps.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StepPoolRuns,
                         ::testing::Values(PoolCase{1, 0}, PoolCase{1, 3}, PoolCase{4, 3}, PoolCase{15, 1},
                                           PoolCase{15, 14}, PoolCase{3, 8}));

TEST(StepPool, ATaskThatThrowsIsReportedAndThePoolGoesOn) {
  StepPool pool(6, 3);
  std::vector<int> runs(6, 0);
  EXPECT_THROW(pool.run([&](std::size_t i) {
    ++runs[i];
    if (i == 4) throw std::runtime_error("task 4");
  }),
               std::runtime_error);
  // The other tasks of that batch ran all the same, and the next batch runs.
  EXPECT_EQ(runs, std::vector<int>(6, 1));
  pool.run([&](std::size_t i) { ++runs[i]; });
  EXPECT_EQ(runs, std::vector<int>(6, 2));
}

TEST(StepPool, AStartedBatchRunsOnTheWorkersWhileTheCallerIsAway) {
  // Every task waits for the caller's word: tasks that begin before it is
  // given ran on the workers, the caller being busy elsewhere.
  StepPool pool(5, 2);
  std::atomic<bool> go{false};
  std::atomic<int> begun{0};
  std::vector<int> runs(5, 0);
  const std::function<void(std::size_t)> task = [&](std::size_t i) {
    ++begun;
    while (!go.load()) std::this_thread::yield();
    ++runs[i];
  };
  pool.start(task);
  while (begun.load() < 2) std::this_thread::yield();  // both workers, not the caller
  go.store(true);
  pool.wait();
  EXPECT_EQ(runs, std::vector<int>(5, 1));
  // A failure comes out of wait().
  const std::function<void(std::size_t)> failing = [](std::size_t i) {
    if (i == 0) throw std::runtime_error("task 0");
  };
  pool.start(failing);
  EXPECT_THROW(pool.wait(), std::runtime_error);
}

}  // namespace
}  // namespace zorka::python
