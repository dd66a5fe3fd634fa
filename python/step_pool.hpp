// A fixed pool of threads that runs the same number of small tasks again and
// again: the steps of a vector of games, one task per game. A step takes a
// microsecond or two, far less than waking a sleeping thread, so between
// batches the workers spin for a while (about a millisecond) before they
// sleep. Each thread, the caller too, has its share of the tasks, the same
// every batch, so that a game stays in the caches of one core. Each task has
// a slot of its own (its own cache line) where it is claimed: when a share
// is late (its thread not scheduled), the caller claims what is left of it
// after a short while, so a thread the system has put aside holds nothing up
// for long.
//
// A batch can also be started and waited for apart (start(), then wait()),
// so the caller does its own work while the workers step the games; then
// the workers done with their shares take the caller's, and the caller, back
// in wait(), takes what is still unclaimed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zorka::python {

class StepPool {
 public:
  // `tasks` tasks a batch, on `threads` threads besides the caller's own.
  StepPool(std::size_t tasks, std::size_t threads);
  StepPool(const StepPool&) = delete;
  StepPool& operator=(const StepPool&) = delete;
  ~StepPool();

  // Runs task(0) .. task(tasks - 1), each once, and returns when all are
  // done. The first exception a task threw is thrown here.
  void run(const std::function<void(std::size_t)>& task);

  // Starts a batch of `task` on the workers and returns at once; `task`
  // must live until wait() returns. No other batch may start before it.
  void start(const std::function<void(std::size_t)>& task);
  // Runs what the workers have not claimed of the started batch, waits for
  // the rest, and throws the first exception a task threw.
  void wait();

  [[nodiscard]] std::size_t threads() const { return threads_; }

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint64_t> claimed{0};  // the last batch the task was claimed in
    std::atomic<std::uint64_t> done{0};     // the last batch the task was done in
  };

  void work(std::size_t worker);
  // Starts a batch; `caller_away`: the caller takes no share of it now.
  void publish(const std::function<void(std::size_t)>& task, bool caller_away);
  // Claims and runs the tasks [first, last) of `batch` that are not claimed.
  void take_tasks(std::uint64_t batch, std::size_t first, std::size_t last);
  // Waits for every task of `batch`, taking over the unclaimed ones once
  // they are `late`.
  void finish(std::uint64_t batch, std::chrono::nanoseconds late);
  void rethrow();
  [[nodiscard]] std::size_t share_begin(std::size_t thread) const { return thread * tasks_ / (threads_ + 1); }

  std::size_t tasks_;
  std::size_t threads_;
  std::unique_ptr<Slot[]> slots_;
  std::vector<std::thread> workers_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::atomic<std::uint64_t> batch_{0};  // the number of the batch to work on
  // Workers asleep on `wake_` (a 32-bit word, what the system's futex takes);
  // waking them is a system call, made only when some sleep.
  std::atomic<std::uint32_t> wake_{0};
  std::atomic<int> sleeping_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> caller_away_{false};  // of the current batch
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
  std::atomic<bool> failed_{false};  // failure_ is set: looked at after every batch without the lock
};

}  // namespace zorka::python
