#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "engine/scene_object.hpp"

namespace engine {

using ListenerId = std::uint64_t;

// A list whose walks see it as it was when they began, without a copy: what is added meanwhile waits at the
// end, what is removed stays in place, marked, until no walk is left. A deque, so adding never moves an item
// (the one being called stays put) and a steady walk allocates nothing.
template <class T>
class SnapshotList {
 public:
  void Add(T item) { items_.push_back({std::move(item), 0}); }
  template <class Pred>
  void RemoveIf(Pred pred) {
    if (walks_ == 0) {
      std::erase_if(items_, [&](const Slot& s) { return pred(s.item); });
      return;
    }
    ++clock_;
    for (Slot& s : items_) {
      if (s.removedAt == 0 && pred(s.item)) {
        s.removedAt = clock_;
        pendingRemovals_ = true;
      }
    }
  }
  // Calls fn(item) for each item present when the walk began, in order, until fn returns false.
  template <class Fn>
  void Walk(Fn&& fn) const {
    const std::uint64_t start = clock_;
    const size_t count = items_.size();
    ++walks_;
    struct End {
      const SnapshotList& list;
      ~End() {
        if (--list.walks_ == 0 && list.pendingRemovals_) {
          std::erase_if(list.items_, [](const Slot& s) { return s.removedAt != 0; });
          list.pendingRemovals_ = false;
        }
      }
    } end{*this};
    for (size_t i = 0; i < count; ++i) {
      const Slot& s = items_[i];
      if (s.removedAt != 0 && s.removedAt <= start) continue;  // removed before this walk began
      if (!fn(s.item)) return;
    }
  }
  // The number of items not removed for which fn holds.
  template <class Fn>
  size_t CountIf(Fn&& fn) const {
    return static_cast<size_t>(std::count_if(items_.begin(), items_.end(),
                                             [&](const Slot& s) { return s.removedAt == 0 && fn(s.item); }));
  }
  bool empty() const {
    return CountIf([](const T&) { return true; }) == 0;
  }

 private:
  struct Slot {
    T item;
    std::uint64_t removedAt;  // 0 while present; else the clock of its removal
  };
  mutable std::deque<Slot> items_;
  mutable int walks_ = 0;
  mutable bool pendingRemovals_ = false;
  std::uint64_t clock_ = 0;
};

// A multicast event with ordered listeners. A raise walks a snapshot of the listeners taken when it begins,
// so listeners may subscribe or unsubscribe during it (changes count from the next raise); raises may nest.
//
// Scripts subscribe with themselves as the listener, in OnEnable: the subscription holds a handle to the
// listener and lasts for that enabled span only. It is dropped once the listener is disabled, destroyed or
// to be destroyed (also in the middle of a raise), so OnDisable has nothing to undo and a re-enable that
// subscribes again never doubles a call. A listener that is not enabled subscribes nothing.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // A subscription of `listener` (a script) for its current enabled span; 0 when it is not enabled.
  ListenerId Subscribe(Attachment& listener, Listener fn) {
    if (!Listening(listener, listener.enableCount())) return 0;
    Prune();
    const ListenerId id = nextId_++;
    listeners_.Add({id, std::move(fn), Handle<Attachment>(&listener), listener.enableCount()});
    return id;
  }
  // The same with a member function of the listener (`Subscribe(*this, &Me::Sender_Event)`).
  template <class T>
  ListenerId Subscribe(std::type_identity_t<T>& listener, void (T::*handler)(Args...)) {
    return Subscribe(static_cast<Attachment&>(listener),
                     [&listener, handler](Args... args) { (listener.*handler)(args...); });
  }
  // A subscription with no listener object (tests, platform code): lasts until unsubscribed.
  ListenerId Subscribe(Listener fn) {
    const ListenerId id = nextId_++;
    listeners_.Add({id, std::move(fn), {}, 0});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    listeners_.RemoveIf([id](const Entry& e) { return e.id == id; });
  }
  void Raise(Args... args) const {
    RaiseWhile([] { return true; }, args...);
  }
  // The same, ending the raise before the next listener once `stands()` is false: a listener has undone
  // what the event reports, so the later ones do not hear of it.
  template <class Stands>
  void RaiseWhile(const Stands& stands, Args... args) const {
    listeners_.Walk([&](const Entry& e) {
      if (!stands()) return false;
      if (e.Live()) e.fn(args...);
      return true;
    });
  }
  // Subscriptions still in force.
  size_t listenerCount() const {
    return listeners_.CountIf([](const Entry& e) { return e.Live(); });
  }

 private:
  static bool Listening(const Attachment& a, std::uint32_t span) {
    return a.InEnabledSpan(span) && !a.destroyRequested() && !a.object().IsBeingDestroyed();
  }
  struct Entry {
    ListenerId id;
    Listener fn;
    Handle<Attachment> listener;  // unset for a subscription without listener
    std::uint32_t span;

    bool Live() const {
      if (span == 0) return true;
      const Attachment* a = listener.Get();
      return a != nullptr && Listening(*a, span);
    }
  };
  void Prune() {
    listeners_.RemoveIf([](const Entry& e) { return !e.Live(); });
  }

  SnapshotList<Entry> listeners_;
  ListenerId nextId_ = 1;
};

// A scene binding: a callable set by the scene builder (a button's press listener, a UI button's click, a
// timeline signal). One made by Bind holds its target by handle: once the target is gone (or was never
// set) the call does nothing, and whoever runs it can tell and say so.
class Binding {
 public:
  Binding() = default;
  // A callable with no target of its own (a test's recorder): it always runs.
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Binding>)
      Binding(F fn)  // NOLINT(google-explicit-constructor): bindings stand in for plain callables
      : call_([fn = std::move(fn)](Tracked*) mutable { fn(); }) {}

  // Runs the call; false, running nothing, when the target is missing.
  bool operator()() const {
    if (!call_) return true;
    Tracked* target = nullptr;
    if (targeted_ && (target = target_.Get()) == nullptr) return false;
    call_(target);
    return true;
  }
  // Forgets the target: the binding calls nothing from now on and reads as missing (a scene built without
  // this reference), also one that had no target of its own.
  void ForgetTarget() {
    targeted_ = true;
    target_.Reset();
  }

 private:
  template <class T, class... Params, class... Args>
  friend Binding Bind(T& target, void (T::*method)(Params...), Args... args);

  std::function<void(Tracked*)> call_;
  Handle<Tracked> target_;
  bool targeted_ = false;
};

// A list of scene bindings, run in the bound order.
class ActionList {
 public:
  void Add(Binding binding) { bindings_.Add(std::move(binding)); }
  // Walks the bindings as they were when it began (see SnapshotList). A binding whose target is missing
  // runs nothing, and `owner` writes one error line for it, "<owner>: <list>[<index>] is not set".
  void Invoke(const Attachment& owner, std::string_view list) const {
    size_t i = 0;
    bindings_.Walk([&](const Binding& b) {
      if (!b()) owner.ReportMissing(std::string(list) + "[" + std::to_string(i) + "]");
      ++i;
      return true;
    });
  }
  // The same for a list no attachment holds: a missing target runs nothing, silently.
  void Invoke() const {
    bindings_.Walk([](const Binding& b) {
      b();
      return true;
    });
  }
  size_t size() const {
    return bindings_.CountIf([](const Binding&) { return true; });
  }
  void Clear() {
    bindings_.RemoveIf([](const Binding&) { return true; });
  }

 private:
  SnapshotList<Binding> bindings_;
};

// Binds a public operation of a target (a script, an object), with fixed arguments.
template <class T, class... Params, class... Args>
Binding Bind(T& target, void (T::*method)(Params...), Args... args) {
  Binding b;
  b.call_ = [method, args...](Tracked* t) { (static_cast<T*>(t)->*method)(args...); };
  b.target_ = Handle<Tracked>(&target);
  b.targeted_ = true;
  return b;
}

}  // namespace engine
