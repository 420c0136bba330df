#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/block_pool.hpp"
#include "engine/play_time.hpp"

namespace engine {

class Routines;

using RoutineId = std::uint64_t;

// A timed routine: a coroutine that `co_await`s Wait(seconds) or NextFrame(). It does nothing until a script
// starts it (Script::StartRoutine); its first step then runs inside that call.
class Routine {
 public:
  struct promise_type {
    Routines* scheduler = nullptr;
    RoutineId id = 0;

    // Frames come from the block pool: starting a routine in a steady frame takes nothing from the heap.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Give(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }  // the scheduler destroys finished frames
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

// co_await Wait(s): resume at the first frame whose play time is at or after now + s (never in this frame).
struct Wait {
  explicit Wait(double seconds) : micros(SecondsToMicros(seconds)) {}
  std::int64_t micros;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the routine stage of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
