#include "interaction/camera_sway.hpp"

#include "engine/camera.hpp"
#include "engine/scene.hpp"

namespace interaction {

void CameraSway::OnStart() {
  if (engine::Camera* camera = scene().MainCamera()) mainCamera = &camera->object();
}

void CameraSway::OnFrame() {
  const engine::SceneObject* camera = mainCamera.Get();
  if (camera == nullptr) return;
  const glm::quat view = camera->rotation();
  object().LookAt(object().position() + view * glm::vec3(0, 0, 1), view * glm::vec3(0, 1, 0));
}

}  // namespace interaction
