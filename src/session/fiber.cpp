#include "session/fiber.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <boost/context/detail/fcontext.hpp>
#include <new>
#include <stdexcept>
#include <utility>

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

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

struct FiberEntry {
  static void run(ctx::transfer_t from) { static_cast<Fiber*>(from.data)->run_body(from.fctx); }
};

Fiber::Fiber(std::function<void()> body, std::size_t stack_bytes) : body_(std::move(body)) {
  const std::size_t page = page_size();
  mapped_ = (stack_bytes + page - 1) / page * page + page;
  stack_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (stack_ == MAP_FAILED) throw std::bad_alloc();
  // An overflow hits the guard page and stops the program, instead of
  // writing over whatever lies below the stack.
  if (mprotect(stack_, page, PROT_NONE) != 0) {
    munmap(stack_, mapped_);
    throw std::bad_alloc();
  }
  // The stack grows down from the top of the mapping.
  context_ = ctx::make_fcontext(static_cast<char*>(stack_) + mapped_, mapped_ - page, &FiberEntry::run);
}

Fiber::~Fiber() { munmap(stack_, mapped_); }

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
