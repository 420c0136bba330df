#include "interaction/local_rotator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.hpp"

namespace interaction {

void LocalRotator::OnEnable() { elapsedTime = Offset; }

void LocalRotator::OnStart() {
  startRotation = object().localRotation();
  elapsedTime = Offset;
}

void LocalRotator::OnFrame() {
  if (std::isnan(elapsedTime)) elapsedTime = 0.0f;
  if (!(LoopLength > 0.0f)) {
    // A loop without length has no place on the curve: keep the start rotation rather than turn by NaN.
    object().SetLocalRotation(startRotation);
    ReportOnce("LoopLength must be above 0");
    return;
  }
  const float x = elapsedTime + FrameTime();
  elapsedTime = std::clamp(x - std::floor(x / LoopLength) * LoopLength, 0.0f, LoopLength);
  const float degrees = Curve.Evaluate(elapsedTime / LoopLength) * MaxAngle;
  const float axisLength = glm::length(Axis);
  const glm::quat swing = axisLength > 0.0f ? glm::angleAxis(glm::radians(degrees), Axis / axisLength)
                                            : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  object().SetLocalRotation(swing * startRotation);
}

}  // namespace interaction
