#include "interaction/rotation_smoother.hpp"

#include <algorithm>
#include <cmath>

#include "interaction/grab_query.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

namespace {

// The shortest turn that the change of an angle read in [0, 360) stands for, in [-180, 180).
float ShortestTurn(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

void RotationSmoother::OnStart() { _grabbableObject = object().Get<vr::Grabbable>(); }

void RotationSmoother::OnFrame() {
  if (IsBeingGrabbed(Need(_grabbableObject, "_grabbableObject"))) {
    // A new hold measures from where the handle is now, not from where the last hold left it.
    _lastAngle = wasHeld_ ? _angle : object().eulerAngles().y;
    _angle = object().eulerAngles().y;
    // Across 0/360 the raw difference would read as nearly a full turn the other way.
    angleToBeRotated = ShortestTurn(_angle - _lastAngle);
    wasHeld_ = true;
    return;
  }
  wasHeld_ = false;
  angleToBeRotated = std::clamp(angleToBeRotated * falloff, -kMaxTurn, kMaxTurn);
  if (engine::SceneObject* smoothed = Need(smoothedTransform, "smoothedTransform"))
    smoothed->RotateLocal({0, 0, angleToBeRotated});
}

}  // namespace interaction
