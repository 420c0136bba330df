#include "interaction/move_grab.hpp"

#include "engine/scene_object.hpp"
#include "vr/grabber.hpp"

namespace interaction {

void MoveGrab::OnFrame() {
  const vr::Grabber* grabber = Need(handPos, "handPos");
  if (grabber == nullptr) return;
  object().LookAt(grabber->object().position());
  object().SetEulerAngles({0.0f, object().eulerAngles().y, 0.0f});  // only the yaw of the look stays
}

}  // namespace interaction
