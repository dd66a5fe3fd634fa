#include "step_pool.hpp"

#include <chrono>
#include <utility>

namespace zorka::python {
namespace {

// A turn of a spin-wait. Only the compiler is told to look again: the
// processor's own spin hint (x86's PAUSE) is what a virtual machine's host
// watches for to take the core away from a spinning guest, and a worker sent
// off that way comes back to its next batch microseconds late (measured on
// a 15-core guest: a batch of 15 one-key steps took 19 us with the hint,
// 5 us without).
void relax() { asm volatile("" ::: "memory"); }

}  // namespace

StepPool::StepPool(std::size_t tasks, std::size_t threads)
    : tasks_(tasks), threads_(threads), slots_(std::make_unique<Slot[]>(tasks)) {
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this, i] { work(i + 1); });
}

StepPool::~StepPool() {
  stopping_.store(true);
  batch_.fetch_add(1);
  wake_.fetch_add(1);
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void StepPool::take_tasks(std::uint64_t batch, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i < last; ++i) {
    Slot& slot = slots_[i];
    std::uint64_t claimed = slot.claimed.load(std::memory_order_relaxed);
    // A slot holds the last batch it was claimed in: below `batch`, it is
    // free. A thread late for an earlier batch finds every slot claimed,
    // because no batch starts before all tasks of the one before are done.
    if (claimed >= batch ||
        !slot.claimed.compare_exchange_strong(claimed, batch, std::memory_order_acquire, std::memory_order_relaxed)) {
      continue;
    }
    try {
      (*task_)(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
      failed_.store(true, std::memory_order_relaxed);
    }
    slot.done.store(batch, std::memory_order_release);
  }
}

void StepPool::work(std::size_t worker) {
  const std::size_t first = share_begin(worker);
  const std::size_t last = share_begin(worker + 1);
  std::uint64_t seen = 0;
  for (;;) {
    // Spin a while for the next batch, then sleep until it comes.
    const auto spin_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    std::uint64_t now = batch_.load(std::memory_order_acquire);
    for (int i = 0; now == seen; ++i) {
      relax();
      if ((i & 255) == 255 && std::chrono::steady_clock::now() > spin_until) {
        const std::uint32_t asleep_at = wake_.load();
        sleeping_.fetch_add(1);
        // Counted as asleep before the last look: a batch started after it
        // bumps `wake_`, so the wait returns at once.
        if (batch_.load() == seen) wake_.wait(asleep_at);
        sleeping_.fetch_sub(1);
      }
      now = batch_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stopping_.load()) return;
    take_tasks(now, first, last);
    // The caller's share, when it is busy elsewhere (a batch started apart).
    // Only then: looking at every slot after every share would pull the
    // slots' lines to every core, each batch, for a step of a microsecond.
    if (caller_away_.load(std::memory_order_relaxed)) take_tasks(now, 0, share_begin(1));
  }
}

void StepPool::start(const std::function<void(std::size_t)>& task) { publish(task, true); }

void StepPool::publish(const std::function<void(std::size_t)>& task, bool caller_away) {
  // No task of the last batch is running now: all were done.
  task_ = &task;
  caller_away_.store(caller_away, std::memory_order_relaxed);
  const std::uint64_t batch = batch_.load(std::memory_order_relaxed) + 1;
  batch_.store(batch, std::memory_order_seq_cst);
  if (sleeping_.load(std::memory_order_seq_cst) != 0) {
    wake_.fetch_add(1);
    wake_.notify_all();
  }
}

void StepPool::finish(std::uint64_t batch, std::chrono::nanoseconds late) {
  const auto late_at = std::chrono::steady_clock::now() + late;
  bool taken_over = false;
  // Each look goes over every slot not yet seen done: the slots are lines
  // that other cores wrote, and looking at them one after another, each only
  // once the one before is done, would wait for their transfers in turn.
  std::size_t first = 0;  // the slots before it are done
  for (int spins = 0;; ++spins) {
    bool all_done = true;
    for (std::size_t i = first; i < tasks_; ++i) {
      if (slots_[i].done.load(std::memory_order_acquire) == batch) {
        if (all_done) first = i + 1;
      } else {
        all_done = false;
      }
    }
    if (all_done) return;
    relax();
    if (!taken_over && (spins & 63) == 63 && std::chrono::steady_clock::now() > late_at) {
      take_tasks(batch, first, tasks_);
      taken_over = true;
    }
  }
}

void StepPool::rethrow() {
  // Read after the batch's tasks were all seen done (acquire), so a failure
  // of this batch is seen here; the lock is taken only then.
  if (!failed_.load(std::memory_order_relaxed)) return;
  std::exception_ptr failure;
  {
    const std::lock_guard<std::mutex> lock(failure_mutex_);
    failure = std::exchange(failure_, nullptr);
    failed_.store(false, std::memory_order_relaxed);
  }
  if (failure) std::rethrow_exception(failure);
}

void StepPool::run(const std::function<void(std::size_t)>& task) {
  publish(task, false);
  const std::uint64_t batch = batch_.load(std::memory_order_relaxed);
  take_tasks(batch, 0, share_begin(1));
  // The other shares, taken over when they are late.
  finish(batch, std::chrono::microseconds(3));
  rethrow();
}

void StepPool::wait() {
  const std::uint64_t batch = batch_.load(std::memory_order_relaxed);
  // The caller comes back after its own work: what is unclaimed by now is
  // late, and taken at once.
  take_tasks(batch, 0, tasks_);
  finish(batch, std::chrono::nanoseconds(0));
  rethrow();
}

}  // namespace zorka::python
