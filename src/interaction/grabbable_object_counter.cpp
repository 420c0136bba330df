#include "interaction/grabbable_object_counter.hpp"

#include <algorithm>

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace interaction {

namespace {

// Removes the first entry for `g`; true when there was one.
bool RemoveFirst(std::vector<engine::Handle<vr::Grabbable>>& list, const engine::Handle<vr::Grabbable>& g) {
  auto it = std::find(list.begin(), list.end(), g);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The grabbing flag of the event's hand; none when the event names no live grabber (a placement by code).
bool* HandFlag(const vr::GrabEvent& e) {
  const vr::Grabber* grabber = e.grabber.Get();
  if (grabber == nullptr) return nullptr;
  return grabber->side == vr::HandSide::Right ? &GrabbableObjectCounter::grabbingRight
                                              : &GrabbableObjectCounter::grabbingLeft;
}

void SetHandFlag(const vr::GrabEvent& e, bool value) {
  if (bool* flag = HandFlag(e)) *flag = value;
}

}  // namespace

void GrabbableObjectCounter::ClearProcessWideValues() {
  grabbedObjects.clear();
  placedObjects.clear();
  grabbingRight = false;
  grabbingLeft = false;
}

void GrabbableObjectCounter::OnEnable() {
  vr::GrabManager* manager = vr::GrabManager::Of(scene());
  if (manager == nullptr) return;
  grabManager_ = manager;
  listeners_ = {
      manager->objectGrabbed.Subscribe([this](auto& s, const auto& e) { GrabManager_Grabbed(s, e); }),
      manager->objectReleased.Subscribe([this](auto& s, const auto& e) { GrabManager_Released(s, e); }),
      manager->objectPlaced.Subscribe([this](auto& s, const auto& e) { GrabManager_Placed(s, e); }),
      manager->objectRemoved.Subscribe([this](auto& s, const auto& e) { GrabManager_Removed(s, e); }),
  };
}

void GrabbableObjectCounter::OnDisable() {
  vr::GrabManager* manager = grabManager_.Get();
  grabManager_.Reset();
  if (manager == nullptr) return;
  manager->objectGrabbed.Unsubscribe(listeners_[0]);
  manager->objectReleased.Unsubscribe(listeners_[1]);
  manager->objectPlaced.Unsubscribe(listeners_[2]);
  manager->objectRemoved.Unsubscribe(listeners_[3]);
}

void GrabbableObjectCounter::GrabManager_Grabbed(vr::GrabManager&, const vr::GrabEvent& e) {
  ++grabbedObjectsCounter;
  grabbedObjects.push_back(e.grabbable);
  SetHandFlag(e, true);
}

void GrabbableObjectCounter::GrabManager_Released(vr::GrabManager&, const vr::GrabEvent& e) {
  // Only an entry really taken out of the list uncounts: a release of an object this bookkeeping never saw
  // taken would otherwise drive the counter down.
  if (RemoveFirst(grabbedObjects, e.grabbable)) Uncount();
  SetHandFlag(e, false);
}

void GrabbableObjectCounter::GrabManager_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  // A placement by code of an object no hand holds removes nothing, and so uncounts nothing.
  if (RemoveFirst(grabbedObjects, e.grabbable)) Uncount();
  placedObjects.push_back(e.grabbable);
  SetHandFlag(e, false);
}

void GrabbableObjectCounter::GrabManager_Removed(vr::GrabManager&, const vr::GrabEvent& e) {
  RemoveFirst(placedObjects, e.grabbable);
  SetHandFlag(e, true);
}

// The lists are process-wide and the counter is not: an entry appended before this instance listened can
// still be removed here, so the counter stops at 0.
void GrabbableObjectCounter::Uncount() { grabbedObjectsCounter = std::max(0, grabbedObjectsCounter - 1); }

}  // namespace interaction
