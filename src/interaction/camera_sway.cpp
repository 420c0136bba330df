/*
 * Stores a handle to the main camera's object at start and passes it to FaceAlongView each frame;
 * a camera that becomes the main one later is not picked up.
 */
#include "interaction/camera_sway.hpp"

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "interaction/view_facing.hpp"

namespace interaction {

void CameraSway::OnStart() {
  if (engine::Camera* camera = scene().MainCamera()) mainCamera = &camera->object();
}

void CameraSway::OnFrame() {
  if (const engine::SceneObject* camera = Need(mainCamera, "mainCamera")) FaceAlongView(object(), *camera);
}

}  // namespace interaction
