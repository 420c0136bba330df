/*
 * Ties one pair of placed and removed listeners to a scene's grab manager, keeping its handle and
 * both ids for unsubscribing.
 */
#include "energy/grab_subscription.hpp"

namespace energy {

bool GrabSubscription::Subscribe(engine::Scene& scene, Listener placed, Listener removed) {
  // Must come first: the ids stored below overwrite the only record of an earlier pair.
  Unsubscribe();
  vr::GrabManager* manager = vr::GrabManager::Of(scene);
  if (manager == nullptr) return false;
  manager_ = manager;
  placedId_ = manager->objectPlaced.Subscribe(std::move(placed));
  removedId_ = manager->objectRemoved.Subscribe(std::move(removed));
  return true;
}

void GrabSubscription::Unsubscribe() {
  if (vr::GrabManager* manager = manager_.Get()) {
    manager->objectPlaced.Unsubscribe(placedId_);
    manager->objectRemoved.Unsubscribe(removedId_);
  }
  manager_.Reset();
  placedId_ = 0;
  removedId_ = 0;
}

}  // namespace energy
