/*
 * Runs coroutine routines on play time. Start takes over the frame, stamps it with this scheduler
 * and an id, and runs the first step; an awaiter then calls SuspendFor, which puts a wait on the
 * timer heap, and ResumeReady takes the due waits off and steps their routines. entries_ and ids_
 * run in parallel, sorted by id, and Find depends on that. Stopping a routine leaves its timer on
 * the heap, where the checks made after popping discard it. A step can move entries, so code holds
 * ids rather than Entry pointers across one.
 */
#include "engine/routines.hpp"

#include <algorithm>
#include <cassert>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace engine {

void Wait::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->SuspendFor(h.promise().id, micros);
}
void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->SuspendFrame(h.promise().id);
}

Routines::~Routines() {
  for (auto& e : entries_) {
    if (!e.ended) e.handle.destroy();
  }
}

RoutineId Routines::Start(Script& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  // An empty routine gives 0, which is no routine's id, as nextId_ starts at 1.
  if (!h) return 0;
  if (!owner.object().activeInHierarchy()) {
    engine_.log().Error("Routine not started: object '" + owner.object().name() + "' is inactive");
    h.destroy();
    return 0;
  }
  const RoutineId id = nextId_++;
  // The awaiters reach the scheduler through the promise, so both fields must be set before the
  // first resume.
  h.promise().scheduler = this;
  h.promise().id = id;
  Entry e;
  e.id = id;
  e.handle = h;
  e.owner = &owner;
  entries_.push_back(e);
  ids_.push_back(id);
  Step(id);
  return id;
}

void Routines::Step(RoutineId id) {
  Entry* e = Find(id);
  e->running = true;
  e->waiting = false;
  Routine::Handle h = e->handle;
  h.resume();
  e = Find(id);  // the step may have started routines, which can move entries
  // Not null here: Stop merely flags a running routine, and compaction removes ended entries
  // alone.
  e->running = false;
  if (h.done() || e->stopped) Erase(id);
}

void Routines::Stop(RoutineId id) {
  Entry* e = Find(id);
  if (e == nullptr) return;
  if (e->running) {
    e->stopped = true;  // destroyed once its current step suspends
  } else {
    Erase(id);
  }
}

void Routines::StopAll(const Script& owner) {
  const Handle<Script> key(const_cast<Script*>(&owner));
  // Ids are gathered first, since Stop can compact entries_ and would break a loop over it.
  std::vector<RoutineId> ids;
  for (const auto& e : entries_) {
    if (!e.ended && e.owner == key) ids.push_back(e.id);
  }
  for (RoutineId id : ids) Stop(id);
}

void Routines::DropOrphans() {
  std::vector<RoutineId> orphans;
  for (const auto& e : entries_) {
    if (!e.ended && e.owner.Missing()) orphans.push_back(e.id);
  }
  for (RoutineId id : orphans) Stop(id);
}

bool Routines::IsRunning(RoutineId id) const {
  const Entry* e = Find(id);
  return e != nullptr && !e->stopped;
}

size_t Routines::CountOwnedBy(const Script& owner) const {
  const Handle<Script> key(const_cast<Script*>(&owner));
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.ended && e.owner == key && !e.stopped;
  }));
}

void Routines::SuspendFor(RoutineId id, std::int64_t micros) {
  Entry* e = Find(id);
  e->waiting = true;
  e->resumeAtMicros = engine_.timeMicros() + std::max<std::int64_t>(micros, 0);
  e->waitFrame = engine_.frameCount();
  e->waitOrder = nextWaitOrder_++;
  timers_.push_back({e->resumeAtMicros, e->waitOrder, id});
  std::push_heap(timers_.begin(), timers_.end(), Later);
}

void Routines::SuspendFrame(RoutineId id) { SuspendFor(id, 0); }

void Routines::ResumeReady() {
  assert(ready_.empty() && "ResumeReady runs once per frame and never inside a routine step");
  // Only waits that are due are taken off the timer heap; a wait begun in this frame is never due in it.
  while (!timers_.empty() && timers_.front().resumeAtMicros <= engine_.timeMicros()) {
    std::pop_heap(timers_.begin(), timers_.end(), Later);
    const Timer t = timers_.back();
    timers_.pop_back();
    const Entry* e = Find(t.id);
    if (e == nullptr || e->stopped || !e->waiting || e->waitOrder != t.order || e->owner.Missing()) continue;
    // Due but begun in this frame, such as Wait(0). It is parked in deferred_, because pushing it
    // straight back would pop it again without end.
    if (e->waitFrame >= engine_.frameCount()) {
      deferred_.push_back(t);
      continue;
    }
    ready_.push_back({t.order, t.id});
  }
  for (const Timer& t : deferred_) {
    timers_.push_back(t);
    std::push_heap(timers_.begin(), timers_.end(), Later);
  }
  deferred_.clear();
  // Timers came off by due time, but steps go by the start of the wait: a 5 s wait begun at 0 runs
  // before a 1 s wait begun at 3 if one frame finds both due.
  std::sort(ready_.begin(), ready_.end(), [](const Ready& a, const Ready& b) { return a.order < b.order; });
  for (const auto& r : ready_) {
    const Entry* e = Find(r.id);
    // Skip what an earlier step in this pass stopped or rescheduled.
    if (e == nullptr || e->stopped || !e->waiting || e->waitOrder != r.order) continue;
    Step(r.id);
  }
  ready_.clear();
}

Routines::Entry* Routines::Find(RoutineId id) {
  if (ids_.empty() || id < ids_.front()) return nullptr;
  // Ids ascend from the first: with no entry compacted away since, the id's offset is its index.
  const auto guess = static_cast<size_t>(id - ids_.front());
  Entry* e = nullptr;
  if (guess < ids_.size() && ids_[guess] == id) {
    e = &entries_[guess];
  } else {
    // Compaction moves entries toward the front, so an id sits at its guess or before it: with ids
    // 3, 4, 6, 7, id 6 guesses index 3 and is found at 2.
    const auto it = std::lower_bound(
        ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(std::min(guess + 1, ids_.size())), id);
    if (it != ids_.end() && *it == id) e = &entries_[static_cast<size_t>(it - ids_.begin())];
  }
  return e != nullptr && !e->ended ? e : nullptr;
}

const Routines::Entry* Routines::Find(RoutineId id) const { return const_cast<Routines*>(this)->Find(id); }

void Routines::Erase(RoutineId id) {
  Entry* e = Find(id);
  if (e == nullptr) return;
  Routine::Handle h = e->handle;
  e->ended = true;
  e->handle = {};
  e->owner = {};
  ++ended_;
  if (ended_ * 2 > entries_.size()) Compact();
  // Destroyed last and through a local handle: destructors of the coroutine's locals run here and
  // may call back into the scheduler, and e may be dangling after Compact.
  h.destroy();
}

void Routines::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.ended; });
  ids_.clear();
  for (const Entry& e : entries_) ids_.push_back(e.id);
  ended_ = 0;
}

}  // namespace engine
