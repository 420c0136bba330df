#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation_curve.hpp"
#include "engine/script.hpp"

namespace interaction {

// Swings its object back and forth about an axis, following a curve over a loop of set length; every
// enable restarts the loop at Offset.
class LocalRotator final : public engine::Script {
 public:
  float MaxAngle = 15.0f;            // swing amplitude, degrees
  engine::AnimationCurve Curve;      // swing shape over one loop, read at 0 to 1
  float LoopLength = 0.0f;           // seconds; must be above 0
  float Offset = 0.0f;               // loop time at which each enable starts, seconds
  glm::vec3 Axis{0.0f, 1.0f, 0.0f};  // in the parent's coordinates

  std::string ErrorOwner() const override { return "LocalRotator"; }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation when the script started
  float elapsedTime = 0.0f;                         // time within the current loop
};

}  // namespace interaction
