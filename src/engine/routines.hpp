#pragma once

#include <cstdint>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace engine {

class Engine;
class Script;

// The scheduler of timed routines. Each routine belongs to the script that started it and ends when that
// script's object is deactivated or destroyed. Ready routines resume in the order their waits began.
class Routines {
 public:
  explicit Routines(Engine& engine) : engine_(engine) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Starts `routine` owned by `owner`; its first step runs now. Returns 0 when it could not start.
  RoutineId Start(Script& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Script& owner);
  bool IsRunning(RoutineId id) const;
  size_t CountOwnedBy(const Script& owner) const;
  size_t size() const { return entries_.size() - ended_; }

  // Ends every routine whose owner no longer exists.
  void DropOrphans();

  // The routine stage of the frame: resume every routine whose wait is over.
  void ResumeReady();

  // Called by the awaiters.
  void SuspendFor(RoutineId id, std::int64_t micros);
  void SuspendFrame(RoutineId id);

 private:
  struct Entry {
    RoutineId id = 0;
    Routine::Handle handle;
    Handle<Script> owner;
    std::int64_t resumeAtMicros = 0;
    std::uint64_t waitFrame = 0;  // frame in which the wait began: never resumed in that frame
    std::uint64_t waitOrder = 0;
    bool waiting = false;
    bool running = false;
    bool stopped = false;
    bool ended = false;  // its frame destroyed; the entry leaves at the next compaction
  };

  Entry* Find(RoutineId id);
  const Entry* Find(RoutineId id) const;
  void Step(RoutineId id);
  // Ends a routine; its entry stays in place, so ending many (a scene's unload) moves no entries, until the
  // ended ones are half the list and leave in one pass.
  void Erase(RoutineId id);
  void Compact();

  struct Ready {
    std::uint64_t order;
    RoutineId id;
  };
  // A wait on the timer heap; it is stale once its routine ended or waits again.
  struct Timer {
    std::int64_t resumeAtMicros;
    std::uint64_t order;
    RoutineId id;
  };
  // Heap order: the earliest due on top, then the earliest begun.
  static bool Later(const Timer& a, const Timer& b) {
    return a.resumeAtMicros != b.resumeAtMicros ? a.resumeAtMicros > b.resumeAtMicros : a.order > b.order;
  }

  Engine& engine_;
  std::vector<Entry> entries_;  // in start order
  std::vector<RoutineId> ids_;  // entries_[i].id, ascending
  size_t ended_ = 0;            // entries ended, not yet compacted away
  std::vector<Ready> ready_;    // kept between passes so that resuming allocates nothing once warm
  std::vector<Timer> timers_;   // waits by due time: a frame touches only the routines that are due
  std::vector<Timer> deferred_;
  RoutineId nextId_ = 1;
  std::uint64_t nextWaitOrder_ = 1;
};

}  // namespace engine
