#pragma once

#include "engine/handle.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace vr {
class Grabbable;
}

namespace interaction {

// While its handle (the grabbable on its own object) is held, measures how far the handle turns about the
// world's vertical each frame; once let go, keeps smoothedTransform turning about its own forward axis by
// that amount, fading by `falloff` each frame (per frame, not per second) and never more than 7.5 degrees.
class RotationSmoother final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("RotationSmoother"); }

  static constexpr float kMaxTurn = 7.5f;  // degrees per frame

  float falloff = 0.97f;
  engine::Handle<engine::SceneObject> smoothedTransform;  // keeps turning after the release

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  float _angle = 0.0f;            // the handle's world Y angle in the last held frame
  float _lastAngle = 0.0f;        // the same one held frame earlier
  float angleToBeRotated = 0.0f;  // degrees per frame
  engine::Handle<vr::Grabbable> _grabbableObject;
  bool wasHeld_ = false;  // the last frame was a held one
};

}  // namespace interaction
