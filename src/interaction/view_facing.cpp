#include "interaction/view_facing.hpp"

#include "engine/rotation.hpp"
#include "engine/scene_object.hpp"

namespace interaction {

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera) {
  const glm::quat view = camera.rotation();
  object.LookAt(object.position() + view * glm::vec3(0.0f, 0.0f, 1.0f), view * glm::vec3(0.0f, 1.0f, 0.0f));
}

float ViewAngle(const glm::vec3& viewDirection, const glm::vec3& axis) {
  if (viewDirection == glm::vec3(0.0f)) return 90.0f;
  return engine::AngleDegrees(viewDirection, axis);
}

}  // namespace interaction
