#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "engine/scene_object.hpp"

namespace engine {

using ListenerId = std::uint64_t;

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
    listeners_.push_back({id, std::move(fn), Handle<Attachment>(&listener), listener.enableCount()});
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
    listeners_.push_back({id, std::move(fn), {}, 0});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Raise(Args... args) const {
    RaiseWhile([] { return true; }, args...);
  }
  // The same, ending the raise before the next listener once `stands()` is false: a listener has undone
  // what the event reports, so the later ones do not hear of it.
  template <class Stands>
  void RaiseWhile(const Stands& stands, Args... args) const {
    if (listeners_.empty()) return;
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) {
      if (!stands()) return;
      if (e.Live()) e.fn(args...);
    }
  }
  // Subscriptions still in force.
  size_t listenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.Live(); }));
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
    std::erase_if(listeners_, [](const Entry& e) { return !e.Live(); });
  }

  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

// A list of scene bindings: callables set by the scene builder (a button's press listeners, a UI button's
// click, a timeline signal). Invoked in the bound order.
class ActionList {
 public:
  using Action = std::function<void()>;
  void Add(Action action) { actions_.push_back(std::move(action)); }
  void Invoke() const {
    const auto snapshot = actions_;
    for (const auto& a : snapshot) a();
  }
  size_t size() const { return actions_.size(); }
  void Clear() { actions_.clear(); }

 private:
  std::vector<Action> actions_;
};

// Binds a public operation of a script, with fixed arguments; does nothing once the script is gone.
template <class T, class... Params, class... Args>
std::function<void()> Bind(T& target, void (T::*method)(Params...), Args... args) {
  return [handle = Handle<T>(&target), method, args...]() {
    if (T* t = handle.Get()) (t->*method)(args...);
  };
}

}  // namespace engine
