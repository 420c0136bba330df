#pragma once

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "vr/grab_manager.hpp"

namespace energy {

// A script's listeners on the grab manager's placed and removed events, subscribed in its enable callback
// and unsubscribed in its disable callback, both in the order placed, removed.
class GrabSubscription {
 public:
  using Listener = std::function<void(vr::GrabManager&, const vr::GrabEvent&)>;

  // Subscribes on the scene's grab manager; false when the scene has none.
  bool Subscribe(engine::Scene& scene, Listener placed, Listener removed);
  // Subscribes two handlers of `script`, called only while it exists; a scene without a grab manager gets
  // an error line naming `who`.
  template <class T>
  void Subscribe(T& script, void (T::*placed)(vr::GrabManager&, const vr::GrabEvent&),
                 void (T::*removed)(vr::GrabManager&, const vr::GrabEvent&), const char* who) {
    const engine::Handle<T> self(&script);
    auto bind = [self](void (T::*handler)(vr::GrabManager&, const vr::GrabEvent&)) {
      return [self, handler](vr::GrabManager& sender, const vr::GrabEvent& e) {
        if (T* t = self.Get()) (t->*handler)(sender, e);
      };
    };
    if (!Subscribe(script.scene(), bind(placed), bind(removed))) {
      script.engine().log().Error(std::string(who) + ": no grab manager in the scene");
    }
  }
  // Unsubscribes from the manager subscribed to, if it is still there.
  void Unsubscribe();

 private:
  engine::Handle<vr::GrabManager> manager_;
  engine::ListenerId placedId_ = 0;
  engine::ListenerId removedId_ = 0;
};

}  // namespace energy
