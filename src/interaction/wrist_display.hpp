#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/animator.hpp"
#include "engine/handle.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "vr/hand_pose.hpp"

namespace interaction {

// A simple wrist panel: its canvas shows while the view lies within openAngle of this object's up axis, a
// gaze ray from the camera hits canvasLayer within kGazeDistance and the left hand shows its "Default" pose.
// Writes the left hand's pose name to the developer log every frame.
class WristDisplay final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("WristDisplay"); }

  static constexpr float kGazeDistance = 10.0f;  // world units
  static constexpr double kCloseSeconds = 0.35;

  float openAngle = 0.0f;  // degrees: the panel may open while the view angle is below this
  engine::Handle<engine::SceneObject> infoCanvas;
  engine::Handle<engine::Animator> wristCanvasAnimator;  // flag "CanvasActive?"
  std::uint32_t canvasLayer = 0;                         // layer mask the gaze ray can hit
  engine::Handle<engine::BoxCollider> canvasCollider;    // turned every frame to face along the view

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void TurnCollider(const engine::SceneObject& camera);
  engine::Routine CloseWatch();

  bool opened = false;
  engine::Handle<engine::SceneObject> _camera;
  glm::vec3 viewDirection{0.0f};
  bool isLookingAtHand = false;
  vr::HandPose currentHandPose;
  bool currentlyGrabbing = false;
};

}  // namespace interaction
