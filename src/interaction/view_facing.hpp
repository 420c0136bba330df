#pragma once

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace interaction {

// Turns `object` so that it looks the way `camera` looks, with the camera's roll: its forward points at its
// own position plus the camera's forward, with the camera's up as up.
void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera);

// The angle in degrees between a view direction (unit, or zero when there is no view) and an axis of a
// display. No view reads 90 degrees: square to every axis, so no cone narrower than that opens.
float ViewAngle(const glm::vec3& viewDirection, const glm::vec3& axis);

}  // namespace interaction
