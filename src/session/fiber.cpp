#include "session/fiber.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <boost/context/detail/fcontext.hpp>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZORKA_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORKA_FIBER_ASAN 1
#endif
#endif

#if defined(ZORKA_FIBER_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif

namespace zorka::session {
namespace {

namespace ctx = boost::context::detail;

// AddressSanitizer must hear of every switch: before it, where to (a null
// fake stack for a fiber that will never run again), and after it, where
// from.
void start_switch([[maybe_unused]] void** fake_stack, [[maybe_unused]] const void* bottom,
                  [[maybe_unused]] std::size_t size) {
#if defined(ZORKA_FIBER_ASAN)
  __sanitizer_start_switch_fiber(fake_stack, bottom, size);
#endif
}

void finish_switch([[maybe_unused]] void* fake_stack, [[maybe_unused]] const void** bottom_old,
                   [[maybe_unused]] std::size_t* size_old) {
#if defined(ZORKA_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(fake_stack, bottom_old, size_old);
#endif
}

// Asked once: every switch needs it, and the system call's wrapper costs
// more than the switch.
std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// Stacks are kept for the next fiber of the same size: a bot starts a game
// every hundred steps or so, and a fresh mapping costs system calls and page
// faults each time.
class StackCache {
 public:
  static StackCache& instance() {
    static StackCache* cache = new StackCache();  // never destroyed: fibers may end during exit
    return *cache;
  }
  void* take(std::size_t mapped) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->second == mapped) {
        void* stack = it->first;
        kept_.erase(it);
        return stack;
      }
    }
    return nullptr;
  }
  // False when the cache is full: the caller unmaps the stack.
  bool keep(void* stack, std::size_t mapped) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() >= kMostKept) return false;
    kept_.emplace_back(stack, mapped);
    return true;
  }

 private:
  static constexpr std::size_t kMostKept = 64;
  std::mutex mutex_;
  std::vector<std::pair<void*, std::size_t>> kept_;
};

void* map_stack(std::size_t mapped, std::size_t guard) {
  if (void* kept = StackCache::instance().take(mapped)) return kept;
  void* stack = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (stack == MAP_FAILED) throw std::bad_alloc();
  // An overflow hits the guard page and stops the program, instead of
  // writing over whatever lies below the stack.
  if (mprotect(stack, guard, PROT_NONE) != 0) {
    munmap(stack, mapped);
    throw std::bad_alloc();
  }
  return stack;
}

}  // namespace

struct FiberEntry {
  static void run(ctx::transfer_t from) { static_cast<Fiber*>(from.data)->run_body(from.fctx); }
};

Fiber::Fiber(std::function<void()> body, std::size_t stack_bytes) : body_(std::move(body)) {
  const std::size_t page = page_size();
  mapped_ = (stack_bytes + page - 1) / page * page + page;
  stack_ = map_stack(mapped_, page);
  // The stack grows down from the top of the mapping.
  context_ = ctx::make_fcontext(static_cast<char*>(stack_) + mapped_, mapped_ - page, &FiberEntry::run);
}

Fiber::~Fiber() {
  if (!StackCache::instance().keep(stack_, mapped_)) munmap(stack_, mapped_);
}

void Fiber::resume() {
  if (finished_) throw std::logic_error("the fiber has finished");
  const std::size_t page = page_size();
  start_switch(&caller_fake_stack_, static_cast<char*>(stack_) + page, mapped_ - page);
  const ctx::transfer_t back = ctx::jump_fcontext(context_, this);
  finish_switch(caller_fake_stack_, nullptr, nullptr);
  context_ = back.fctx;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Fiber::suspend() {
  start_switch(&body_fake_stack_, caller_bottom_, caller_size_);
  const ctx::transfer_t from = ctx::jump_fcontext(caller_, nullptr);
  // Resumed, perhaps from another thread: that thread's stack is the one to
  // go back to next.
  finish_switch(body_fake_stack_, &caller_bottom_, &caller_size_);
  caller_ = from.fctx;
}

void Fiber::run_body(void* caller) {
  finish_switch(nullptr, &caller_bottom_, &caller_size_);
  caller_ = caller;
  try {
    body_();
  } catch (...) {
    failure_ = std::current_exception();
  }
  finished_ = true;
  // This stack is never used again: no fake stack to keep.
  start_switch(nullptr, caller_bottom_, caller_size_);
  ctx::jump_fcontext(caller_, nullptr);
  __builtin_unreachable();
}

}  // namespace zorka::session
