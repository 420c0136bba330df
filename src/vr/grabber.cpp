#include "vr/grabber.hpp"

#include "engine/scene.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace vr {

Grabbable* Grabber::held() const { return held_.Get(); }

void Grabber::RequestGrab(Grabbable* target) {
  grabRequested_ = true;
  grabTarget_ = target;
}

void Grabber::OnDisable() {
  if (held_.Missing()) return;
  if (GrabManager* m = GrabManager::Of(scene())) m->Drop(*this);
}

}  // namespace vr
