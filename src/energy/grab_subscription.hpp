#pragma once

#include <functional>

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
  // Unsubscribes from the manager subscribed to, if it is still there.
  void Unsubscribe();

 private:
  engine::Handle<vr::GrabManager> manager_;
  engine::ListenerId placedId_ = 0;
  engine::ListenerId removedId_ = 0;
};

}  // namespace energy
