// A fiber: a function that runs on a stack of its own and hands control back
// and forth with whoever resumes it. The game runs in one so that it can stop
// at a wait for a key, return to the caller, and go on from the same place
// when the next key comes, with its own code unchanged.
//
// Switching is Boost.Context's jump (a few registers, no system call). Under
// AddressSanitizer every switch is announced to it, so that it knows which
// stack is in use. A fiber may be resumed from any thread, one at a time.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace zorka::session {

class Fiber {
 public:
  // `body` runs at the first resume(). Anything it throws comes out of the
  // resume() it was thrown under.
  explicit Fiber(std::function<void()> body, std::size_t stack_bytes = kDefaultStackBytes);
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;
  // The body must have finished (a fiber cannot be torn down half-way: its
  // frames would never be unwound).
  ~Fiber();

  // From outside: runs the body until it suspends or returns.
  void resume();
  // From inside the body: goes back to the resume() that ran it.
  void suspend();
  [[nodiscard]] bool finished() const { return finished_; }

  static constexpr std::size_t kDefaultStackBytes = std::size_t{512} << 10;

 private:
  friend struct FiberEntry;  // the body's first frame on the new stack
  [[noreturn]] void run_body(void* caller);

  std::function<void()> body_;
  void* stack_ = nullptr;    // the mapping, with a guard page at its low end
  std::size_t mapped_ = 0;   // bytes mapped, guard page included
  void* context_ = nullptr;  // where the body goes on from
  void* caller_ = nullptr;   // where resume() goes on from
  bool finished_ = false;
  std::exception_ptr failure_;
  // AddressSanitizer's view: the fake stacks and the caller's stack bounds.
  void* caller_fake_stack_ = nullptr;
  void* body_fake_stack_ = nullptr;
  const void* caller_bottom_ = nullptr;
  std::size_t caller_size_ = 0;
};

}  // namespace zorka::session
