/*
 * Turns an object by aiming it at a point one unit ahead of itself along the camera's forward, and
 * answers whether a grabbable is held by asking its own scene's grab manager.
 */
#include "interaction/view_helpers.hpp"

#include "engine/scene_object.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera) {
  const glm::quat view = camera.rotation();
  object.LookAt(object.position() + view * glm::vec3(0, 0, 1), view * glm::vec3(0, 1, 0));
}

bool IsBeingGrabbed(const vr::Grabbable* g) {
  if (g == nullptr) return false;
  const vr::GrabManager* manager = vr::GrabManager::Of(g->scene());
  return manager != nullptr && manager->IsBeingGrabbed(*g);
}

}  // namespace interaction
