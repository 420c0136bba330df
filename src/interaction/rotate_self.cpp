/*
 * Notes the starting world rotation and picks a unit axis once, then turns by axis times speed
 * times frame time: 90 degrees per second over a 0.02 s frame gives 1.8 degrees.
 */
#include "interaction/rotate_self.hpp"

#include "engine/scene_object.hpp"

namespace interaction {

void RotateSelf::OnStart() {
  startRotation = object().rotation();
  if (rotationAxis == "X") {
    rotationVector = {1, 0, 0};
  } else if (rotationAxis == "Y") {
    rotationVector = {0, 1, 0};
  } else if (rotationAxis == "Z") {
    rotationVector = {0, 0, 1};
  } else {
    log().Error("No valid axis (Axis name must be in all Caps)");
  }
}

void RotateSelf::OnFrame() {
  if (active) object().RotateLocal(rotationVector * rotationSpeed * FrameTime());
}

void RotateSelf::ResetRotation() {
  active = false;
  if (startRotation) object().SetRotation(*startRotation);
}

}  // namespace interaction
