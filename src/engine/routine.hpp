#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/play_time.hpp"
namespace engine {

class Routines;

using RoutineId = std::uint64_t;

// Where routine frames live: freed frames are kept in lists by size (steps of 64 bytes up to 2 KiB) and
// handed out again, so starting a routine in a steady frame allocates nothing once frames of its size have
// been freed before. Larger frames come from the heap, and so do all in the sanitizer build. Process-wide;
// single-threaded like the engine.
class RoutineFramePool {
 public:
  static void* Take(std::size_t size);
  static void Give(void* frame, std::size_t size) noexcept;

 private:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 32;
  struct Free {
    Free* next;
  };
  static inline Free* free_[kClasses] = {};  // engine bookkeeping: freed frames by size class
};

// A timed routine: a coroutine that `co_await`s Wait(seconds) or NextFrame(). It does nothing until a script
// starts it (Script::StartRoutine); its first step then runs inside that call.
class Routine {
 public:
  struct promise_type {
    Routines* scheduler = nullptr;
    RoutineId id = 0;

    static void* operator new(std::size_t size) { return RoutineFramePool::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::Give(frame, size);
    }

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
