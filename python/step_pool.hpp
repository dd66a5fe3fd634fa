// A fixed pool of threads that runs one batch of small tasks at a time: the
// steps of a vector of games. A step takes a microsecond or two, far less
// than waking a sleeping thread, so between batches the workers spin for a
// while (about a millisecond) before they sleep; the caller works on the
// batch too.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorka::python {

class StepPool {
 public:
  // `threads` besides the caller's own (0: the caller runs every task).
  explicit StepPool(std::size_t threads);
  StepPool(const StepPool&) = delete;
  StepPool& operator=(const StepPool&) = delete;
  ~StepPool();

  // Runs task(0) .. task(count - 1), each once, and returns when all are
  // done. The first exception a task threw is thrown here.
  void run(std::size_t count, const std::function<void(std::size_t)>& task);

  [[nodiscard]] std::size_t threads() const { return workers_.size(); }

 private:
  void work();
  void take_tasks();

  std::vector<std::thread> workers_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> finished_{0};  // workers through with this batch
  std::atomic<std::uint64_t> batch_{0};  // bumped for every batch
  std::atomic<bool> stopping_{false};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

}  // namespace zorka::python
