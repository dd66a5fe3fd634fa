#include "step_pool.hpp"

#include <chrono>
#include <utility>

namespace zorka::python {
namespace {

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

StepPool::StepPool(std::size_t threads) {
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

StepPool::~StepPool() {
  stopping_.store(true);
  batch_.fetch_add(1);
  batch_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void StepPool::take_tasks() {
  for (;;) {
    const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count_) return;
    try {
      (*task_)(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    done_.fetch_add(1, std::memory_order_release);
  }
}

void StepPool::work() {
  std::uint64_t seen = 0;
  for (;;) {
    // Spin a while for the next batch, then sleep until it comes.
    const auto spin_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    std::uint64_t now = batch_.load(std::memory_order_acquire);
    for (int i = 0; now == seen; ++i) {
      relax();
      if ((i & 255) == 255 && std::chrono::steady_clock::now() > spin_until) {
        batch_.wait(seen, std::memory_order_acquire);
      }
      now = batch_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stopping_.load()) return;
    take_tasks();
    finished_.fetch_add(1, std::memory_order_release);
  }
}

void StepPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
  task_ = &task;
  count_ = count;
  done_.store(0, std::memory_order_relaxed);
  next_.store(0, std::memory_order_relaxed);
  finished_.store(0, std::memory_order_relaxed);
  // The batch number's release publishes the task and the counters.
  batch_.fetch_add(1, std::memory_order_release);
  batch_.notify_all();
  take_tasks();
  // Every worker takes part in every batch, so once all have finished none
  // is left looking at this batch's task when the next one is set up.
  while (done_.load(std::memory_order_acquire) < count ||
         finished_.load(std::memory_order_acquire) < workers_.size()) {
    relax();
  }
  if (failure_) {
    std::exception_ptr failure;
    {
      const std::lock_guard<std::mutex> lock(failure_mutex_);
      failure = std::exchange(failure_, nullptr);
    }
    std::rethrow_exception(failure);
  }
}

}  // namespace zorka::python
