#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.hpp"

namespace engine {
class SceneObject;
}

namespace interaction {

// Turns `object` so that it looks the way `camera` looks, with the camera's roll: its forward points at its
// own position plus the camera's forward, with the camera's up as up.
void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera);

// What a turn along the view reads: the object's parent chain (through its pose stamp) and local pose, and
// the camera's rotation. The turn depends on nothing else.
struct ViewInputs {
  engine::Handle<engine::SceneObject> parent;
  std::uint64_t parentStamp = 0;  // the parent's pose stamp in the hierarchy
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static ViewInputs Of(const engine::SceneObject& object, const engine::SceneObject& camera);
  // Bit for bit, so that a -0 or a NaN counts as a change.
  bool Same(const ViewInputs& other) const;
};

// What the last turn of one display read and the local rotation it gave: the same inputs give the same
// rotation without turning afresh.
struct ViewFacingMemo {
  ViewInputs inputs;
  glm::quat turned{1.0f, 0.0f, 0.0f, 0.0f};
  bool set = false;  // the turn set a rotation (a view along no direction keeps the one it has)
  bool kept = false;
};

// The same turn, kept in `memo` for the inputs it has seen.
void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera, ViewFacingMemo& memo);

// The angle in degrees between a view direction (unit, or zero when there is no view) and an axis of a
// display. No view reads 90 degrees: square to every axis, so no cone narrower than that opens.
float ViewAngle(const glm::vec3& viewDirection, const glm::vec3& axis);

}  // namespace interaction
