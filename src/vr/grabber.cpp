#include "vr/grabber.hpp"

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace vr {

Grabbable* Grabber::held() const { return held_.Get(); }

GrabManager* Grabber::manager() const { return held_.Missing() ? nullptr : manager_.Get(); }

void Grabber::RequestGrab(Grabbable* target) { requests_.push_back({true, target == nullptr, target}); }

void Grabber::RequestRelease() { requests_.push_back({}); }

void Grabber::OnDisable() {
  // The manager of the grab, not the scene's active one: it may be inactive already when an ancestor of
  // both goes inactive.
  if (GrabManager* m = manager()) m->Drop(*this);
}

}  // namespace vr
