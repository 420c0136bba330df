#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/handle.hpp"

namespace engine {

using ListenerId = std::uint64_t;

// A multicast event with ordered listeners. A raise walks a snapshot of the listeners taken when it begins,
// so listeners may subscribe or unsubscribe during it (changes count from the next raise); raises may nest.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Subscribe(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Raise(Args... args) const {
    if (listeners_.empty()) return;
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) e.fn(args...);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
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
