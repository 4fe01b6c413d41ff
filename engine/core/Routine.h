#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;

// A resumable routine: a C++20 coroutine owned by the component that starts it. It waits with
// `co_await waitSeconds(s)`, `co_await nextFrame()`, `co_await endOfFrame()`,
// `co_await nextPhysicsStep()` or `co_await otherRoutine`. Switching the owner's object off
// ends it.
class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives the coroutine to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine starts it as a child and resumes the parent when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Awaitable waits. Each registers the routine with its scheduler.
struct WaitSeconds {
  float seconds;
  bool realTime = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitFrame {
  enum Kind : uint8_t { NextFrame, EndOfFrame, PhysicsStep } kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; stands still at time scale 0).
inline WaitSeconds waitSeconds(float seconds) { return {seconds, false}; }
// Waits `seconds` of real time (runs while paused).
inline WaitSeconds waitRealSeconds(float seconds) { return {seconds, true}; }
// Resumes after the next frame's every-frame calls.
inline WaitFrame nextFrame() { return {WaitFrame::NextFrame}; }
// Resumes at the end of this frame, after drawing.
inline WaitFrame endOfFrame() { return {WaitFrame::EndOfFrame}; }
// Resumes after the next physics step.
inline WaitFrame nextPhysicsStep() { return {WaitFrame::PhysicsStep}; }

}  // namespace engine
